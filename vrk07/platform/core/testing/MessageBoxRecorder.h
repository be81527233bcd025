// Test support: records every AfxMessageBox while it exists and answers with a chosen button.
//
//     vrk::core::testing::MessageBoxRecorder boxes;
//     ... code under test ...
//     ASSERT_EQ(boxes.Count(), 1);
//     EXPECT_EQ(boxes[0].text, "Out of memory");
//     EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/MessageBox.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vrk::core::testing {

class VRK07_API MessageBoxRecorder
{
public:
    struct Box
    {
        std::string text;
        UINT type;
    };

    // answer: what every box returns (IDOK unless given).
    explicit MessageBoxRecorder(int answer = IDOK) : m_answer(answer)
    {
        m_previous = SetMessageBoxHandler([this](const char* text, UINT type) {
            m_boxes.push_back(Box{text ? text : "", type});
            return m_answer;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void SetAnswer(int answer) { m_answer = answer; }
    int Count() const { return static_cast<int>(m_boxes.size()); }
    const Box& operator[](std::size_t i) const { return m_boxes.at(i); }
    const std::vector<Box>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    int m_answer;
    std::vector<Box> m_boxes;
    MessageBoxHandler m_previous;
};

} // namespace vrk::core::testing
