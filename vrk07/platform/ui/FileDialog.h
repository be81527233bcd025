// CFileDialog: the open and save dialogs, built from our own controls: the folder, a list of
// its folders, a list of its files that match the chosen filter, a name edit and the filter
// combo box. Filters come in the classic form "PNG files (*.png)|*.png|All files (*.*)|*.*||".
//
// A double click (or Enter on the name of one) opens a folder; Enter or OK on a name chooses
// it: relative names are taken in the current folder, a name without an extension gets the
// default one, an open dialog with OFN_FILEMUSTEXIST refuses a file that is not there, and a
// save dialog with OFN_OVERWRITEPROMPT asks before an existing file is replaced. A dialog
// nobody drives (headless, without a script) ends as cancelled.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/ui/Dialog.h>

#include <string>
#include <utility>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME
{
    DWORD lStructSize;
    HWND hwndOwner;
    LPCTSTR lpstrFilter; // pairs separated by '\0' (the classic block form), ending in "\0\0"
    DWORD nFilterIndex;  // 1-based
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    LPCTSTR lpstrDefExt;
};

class VRK07_API CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    OPENFILENAME m_ofn;

    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    // The folder shown (absolute), and where the dialog starts.
    const std::string& Folder() const { return m_folder; }
    void SetFolder(const std::string& folder) { m_folder = folder; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOK() override;

private:
    void Fill();
    bool Accept(const std::string& name);
    std::vector<std::string> Patterns() const;

    BOOL m_bOpenFileDialog;
    std::string m_defExt;
    std::string m_folder;
    std::string m_path;
    std::string m_initialName;
    std::vector<std::pair<std::string, std::string>> m_filters;
    vrk::ui::DialogTemplate m_template;
    char m_szFile[4096] = {};
};
