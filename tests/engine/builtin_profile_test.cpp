#include "recognition/builtin_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/host_texts.h"
#include "recognition/message_scanner.h"

// Kuravel's own host as a profile: every row of it is a text the scanner's
// code knows, in the place and with the meaning that code gives it.

namespace kuravel {
namespace {

using namespace texts;

// The text of a rule that holds only literal bytes.
std::string literalText(const LineRule& rule) {
    std::string text;
    for (const TextPattern::Element& e : rule.text.elements()) {
        EXPECT_EQ(e.kind, TextPattern::Element::Kind::kLiteral);
        text += e.literal;
    }
    return text;
}

// The further condition of an end row, as its comment in the profile says:
// a line that holds it behind the row's text.
std::string endLineOf(const std::string& text) {
    if (text == kEndChannelStar)
        return "*CH01* chat";
    if (text == kEndChannel)
        return "CH1> hello";
    if (text == kEndReport)
        return "0" + std::string(47, ' ') + std::string(kEndSkip);
    return text;
}

TEST(BuiltInProfile, EndRowsAreTheScannersEndTexts) {
    const LineRules& ends = BuiltInProfile().rules().ends;
    std::vector<std::string> atStart;
    for (const LineRule& rule : ends.atStart()) {
        EXPECT_EQ(rule.placement.kind, Placement::Kind::kBegins);
        atStart.push_back(literalText(rule));
    }
    const std::vector<std::string> scannerBeginnings = {
        std::string(kMessageHeader),     std::string(kEndPrivateMessage),
        std::string(kEndChannelStar),    std::string(kEndMainMenuA),
        std::string(kEndMainMenuB),      std::string(kEndReadMenu),
        std::string(kEndWhichNumber),    std::string(kEndDeleteQuestion),
        std::string(kEndReport),         std::string(kEndChannel),
        std::string(kEndUserPromptRead), std::string(kEndUserPromptNext),
    };
    EXPECT_EQ(atStart, scannerBeginnings);

    std::vector<std::pair<std::size_t, std::string>> atColumn;
    for (const LineRule& rule : ends.atColumn())
        atColumn.emplace_back(rule.placement.column, literalText(rule));
    const std::vector<std::pair<std::size_t, std::string>> scannerPlaces = {
        {67, std::string(kEndMainMenu)},  {49, std::string(kEndSearchDone)},
        {49, std::string(kEndNoUnread)},  {49, std::string(kEndNoMessages)},
        {49, std::string(kEndSearching)}, {49, std::string(kEndSkipJa)},
        {49, std::string(kEndSkip)},
    };
    EXPECT_EQ(atColumn, scannerPlaces);

    // Each row, where its text stands, ends a body for the scanner.
    for (const std::string& text : atStart)
        EXPECT_TRUE(MessageScanner::IsEndOfBody(LineBuf(endLineOf(text)))) << text;
    for (const auto& [column, text] : atColumn) {
        std::string line = std::string(column == 49 ? "0" : "x") + std::string(column - 2, ' ');
        line += text;
        EXPECT_TRUE(MessageScanner::IsEndOfBody(LineBuf(line))) << text;
    }
}

TEST(BuiltInProfile, PromptRowsAreTheScannersPrompts) {
    struct Row {
        std::string_view text;
        PromptDecision decision;
        std::vector<std::string> readAnswers;
    };
    const std::vector<Row> scannerPrompts = {
        {kReadPrompt, PromptDecision::kReadIf, {"", "Y"}},
        {kConfirmPrompt, PromptDecision::kNotRead, {}},
        {kEnterMessagePrompt, PromptDecision::kNotRead, {}},
        {kDeletePrompt, PromptDecision::kNotRead, {}},
    };
    const std::vector<PromptRule>& prompts = BuiltInProfile().rules().prompts;
    ASSERT_EQ(prompts.size(), scannerPrompts.size());
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        EXPECT_EQ(prompts[i].line.placement.kind, Placement::Kind::kBegins);
        EXPECT_EQ(literalText(prompts[i].line), scannerPrompts[i].text);
        EXPECT_EQ(prompts[i].decision, scannerPrompts[i].decision) << scannerPrompts[i].text;
        EXPECT_EQ(prompts[i].readAnswers, scannerPrompts[i].readAnswers);
    }
}

// Their fields are the scanner's: ParseHeader reads them (its tests show the
// columns).
TEST(BuiltInProfile, HeaderFormsBeginWithTheScannersHeaderTexts) {
    const std::vector<HeaderForm>& forms = BuiltInProfile().rules().headers;
    ASSERT_EQ(forms.size(), 2u);
    const HeaderForm& board = forms[0].isPrivate ? forms[1] : forms[0];
    const HeaderForm& mail = forms[0].isPrivate ? forms[0] : forms[1];
    ASSERT_FALSE(board.isPrivate);
    ASSERT_TRUE(mail.isPrivate);
    EXPECT_EQ(literalText(board.lines.front()), kMessageHeader);
    EXPECT_EQ(literalText(mail.lines.front()), kPrivateHeader);
    for (const HeaderForm* form : {&board, &mail}) {
        ASSERT_EQ(form->lines.size(), 4u);
        for (std::size_t k = 1; k < form->lines.size(); ++k) {  // lines of any text
            EXPECT_NE(form->lines[k].matchEnd(""), std::string_view::npos);
            EXPECT_NE(form->lines[k].matchEnd("Date: 96/05/13 08:02:10"), std::string_view::npos);
        }
    }
}

}  // namespace
}  // namespace kuravel
