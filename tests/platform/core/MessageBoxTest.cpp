/*
 * Checks which handler AfxMessageBox hands a box to and which button it then answers. A recorder
 * installed for a scope answers with a fixed button and keeps the text and type of each box;
 * nesting two shows that leaving the inner scope puts the outer one back. With no handler
 * installed, the text goes to standard error and the answer follows from the button set and
 * default-button bits of the type. A handler stays installed between calls, so a test that
 * replaces it must put the old one back.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/core/testing/MessageBoxRecorder.h>

#include <gtest/gtest.h>

namespace {

using vrk::core::testing::MessageBoxRecorder;

TEST(MessageBoxTest, RecorderCapturesTextAndTypeAndRestoresThePreviousHandler)
{
    MessageBoxRecorder outer(IDNO);
    {
        MessageBoxRecorder inner(IDYES);
        EXPECT_EQ(AfxMessageBox("Out of memory", MB_ICONSTOP), IDYES);
        ASSERT_EQ(inner.Count(), 1);
        EXPECT_EQ(inner[0].text, "Out of memory");
        EXPECT_EQ(inner[0].type, 0x10u);
    }
    // The inner recorder is gone, so the outer one answers: IDNO even for a plain MB_OK box, since
    // a recorder's answer is not matched to the buttons.
    EXPECT_EQ(AfxMessageBox("Not enough data!"), IDNO);
    EXPECT_EQ(AfxMessageBox(nullptr, MB_YESNO), IDNO);
    ASSERT_EQ(outer.Count(), 2);
    EXPECT_EQ(outer[0].text, "Not enough data!");
    EXPECT_EQ(outer[0].type, MB_OK);
    EXPECT_EQ(outer[1].text, "");
}

TEST(MessageBoxTest, DefaultWritesToStandardErrorAndAnswersTheDefaultButton)
{
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox("No enough data to generate the table!", MB_OK | MB_ICONSTOP);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No enough data to generate the table!\n");
    EXPECT_EQ(answer, IDOK);

    // MB_YESNO | MB_DEFBUTTON2 is 0x104: the 4 selects Yes and No, the 0x100 the second of them,
    // so the answer is IDNO.
    struct
    {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // a button the box does not have
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONQUESTION, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vrk::core::DefaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

TEST(MessageBoxTest, HandlerReplacementAndClassicValues)
{
    int calls = 0;
    auto previous = vrk::core::SetMessageBoxHandler([&](const char*, UINT) {
        ++calls;
        return IDRETRY;
    });
    EXPECT_FALSE(previous); // the default is the empty handler
    EXPECT_EQ(AfxMessageBox("x", MB_RETRYCANCEL), IDRETRY);
    // The lambda refers to the local counter, so it must be taken out before this test returns.
    // Null brings the default back and returns the lambda.
    auto mine = vrk::core::SetMessageBoxHandler(nullptr);
    EXPECT_TRUE(mine);
    EXPECT_EQ(calls, 1);

    static_assert(MB_OK == 0 && MB_OKCANCEL == 1 && MB_YESNOCANCEL == 3 && MB_YESNO == 4 &&
                  MB_RETRYCANCEL == 5);
    static_assert(MB_ICONSTOP == 0x10 && MB_ICONERROR == 0x10 && MB_ICONQUESTION == 0x20 &&
                  MB_ICONEXCLAMATION == 0x30 && MB_ICONWARNING == 0x30 &&
                  MB_ICONINFORMATION == 0x40 && MB_ICONASTERISK == 0x40);
    static_assert(MB_DEFBUTTON1 == 0 && MB_DEFBUTTON2 == 0x100 && MB_DEFBUTTON3 == 0x200);
    static_assert(IDOK == 1 && IDCANCEL == 2 && IDABORT == 3 && IDRETRY == 4 && IDIGNORE == 5 &&
                  IDYES == 6 && IDNO == 7);
}

TEST(MessageBoxTest, ExceptionReportErrorShowsItsMessage)
{
    MessageBoxRecorder boxes;
    CMemoryException e;
    e.ReportError();
    e.ReportError(MB_ICONSTOP);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[0].text, "Out of memory.");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].type, MB_ICONSTOP);
}

} // namespace
