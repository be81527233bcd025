// The open and save dialogs: filters, folders, the default extension, a missing file, the
// overwrite prompt, and the answer of a dialog nobody drives.
#include "DialogTesting.h"

#include <vrk07/platform/core/testing/MessageBoxRecorder.h>
#include <vrk07/platform/ui/FileDialog.h>
#include <vrk07/platform/ui/ListBox.h>

#include <filesystem>
#include <fstream>

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Every test gets a fresh directory holding a.png, b.txt and an empty folder sub. The list counts
// the tests expect come from exactly these entries, so adding one here changes them.
class FileDialogTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests within one process share the path, so it is emptied before it is filled.
        dir = fs::temp_directory_path() / ("vrk07-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "a.png") << "x";
        std::ofstream(dir / "b.txt") << "y";
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    fs::path dir;
    // Pairs of a label and a pattern, separated by bars and closed by a double bar. The open test
    // relies on the PNG pair coming first: its file count leaves out b.txt.
    const char* filter = "PNG files (*.png)|*.png|All files (*.*)|*.*||";
};

using FileDlg = Scripted<CFileDialog>;

TEST_F(FileDialogTest, OpenListsTheFilterAndGivesTheParts)
{
    FileDlg dlg(TRUE, "png", nullptr, OFN_FILEMUSTEXIST, filter);
    dlg.SetFolder(dir.string());
    int files = -1, folders = -1;
    // The step runs while DoModal holds the dialog open, so the counts go into outer variables and
    // are checked after it returns.
    dlg.script.Add([&] {
        files = static_cast<int>(dlg.SendDlgItemMessage(1120, LB_GETCOUNT));
        folders = static_cast<int>(dlg.SendDlgItemMessage(1122, LB_GETCOUNT));
        input.TypeText("a");
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(files, 1);   // a.png, not b.txt
    EXPECT_EQ(folders, 2); // ".." and sub
    EXPECT_EQ(dlg.GetPathName(), CString((dir / "a.png").string().c_str()));
    EXPECT_EQ(dlg.GetFileName(), "a.png");
    EXPECT_EQ(dlg.GetFileExt(), "png");
    EXPECT_EQ(dlg.GetFileTitle(), "a");
    EXPECT_STREQ(dlg.m_ofn.lpstrFile, (dir / "a.png").string().c_str());
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndAFolderIsOpened)
{
    vrk::core::testing::MessageBoxRecorder boxes;
    FileDlg dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, filter);
    dlg.SetFolder(dir.string());
    bool open = false;
    std::string folder;
    dlg.script.Add([&] {
        input.TypeText("nothere.png");
        input.KeyPress(VK_RETURN);
        // Read inside the script, because after DoModal the window is gone whatever happened to
        // the missing file.
        open = ::IsWindow(dlg.m_hWnd) != FALSE;
        dlg.SetDlgItemText(1152, "sub");
        input.KeyPress(VK_RETURN);
        folder = dlg.Folder();
        // Entering a folder does not end the dialog, so the script has to close it.
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes[0].text.find("File not found."), std::string::npos);
    EXPECT_EQ(fs::path(folder).filename(), "sub");
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheExtension)
{
    // With No the dialog stays open and the script cancels it; with Yes it closes by itself with
    // IDOK.
    for (int answer : {IDNO, IDYES}) {
        vrk::core::testing::MessageBoxRecorder boxes(answer);
        FileDlg dlg(FALSE, "png", "a", OFN_OVERWRITEPROMPT, filter);
        dlg.SetFolder(dir.string());
        dlg.script.Add([&] {
            input.KeyPress(VK_RETURN);       // the name given at construction, "a"
            if (dlg.GetPathName().IsEmpty()) // refused: still open
                dlg.EndDialog(IDCANCEL);
        });
        INT_PTR r = dlg.DoModal();
        ASSERT_EQ(boxes.Count(), 1u);
        // The question names a.png although the dialog was given "a": the extension is added
        // before the check for an existing file.
        EXPECT_EQ(boxes[0].text, "a.png already exists.\nDo you want to replace it?");
        EXPECT_EQ(r, answer == IDYES ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.GetFileName(), answer == IDYES ? "a.png" : "");
    }
    // A new name needs no question.
    vrk::core::testing::MessageBoxRecorder boxes;
    FileDlg dlg(FALSE, "png", nullptr, OFN_OVERWRITEPROMPT, filter);
    dlg.SetFolder(dir.string());
    dlg.script.Add([&] {
        input.TypeText("fresh");
        input.KeyPress(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(dlg.GetFileName(), "fresh.png");
}

TEST_F(FileDialogTest, NobodyThereMeansCancel)
{
    // A plain CFileDialog has no script, so DoModal must come back without any input.
    CFileDialog dlg(TRUE, nullptr, nullptr, 0, filter);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
}

} // namespace
