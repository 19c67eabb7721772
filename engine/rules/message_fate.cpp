/*
 * Turns a fate into its fixed text by using the enum value as a table index. The assertion checks
 * the count, not the order; a value past the end throws std::out_of_range.
 */
#include "message_fate.h"

#include <array>

namespace kuravel {

namespace {

// By the fates' values.
constexpr std::array<std::string_view, 13> kFateNames = {
    "forwarded",         "not-read",   "board-not-mapped",
    "not-addressed",     "local",      "only-elsewhere",
    "except-here",       "been-there", "private-without-mail",
    "already-forwarded", "refused",    "bad-origin-line",
    "log-ends-in-body",
};
static_assert(kFateNames.size() == static_cast<std::size_t>(Fate::kLogEndsInBody) + 1);

}  // namespace

std::string_view FateName(Fate fate) {
    return kFateNames.at(static_cast<std::size_t>(fate));
}

}  // namespace kuravel
