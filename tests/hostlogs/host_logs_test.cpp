#include <gtest/gtest.h>

#include <string>

#include "host_log.h"

namespace kuravel::hostlog {
namespace {

std::string origin(std::string_view sender, std::string_view date) {
    std::string s(sender);
    s.resize(8, ' ');
    return "%%%%% NETA    " + s + " > NETB     [02 1234 " + std::string(date) + "]";
}

// The comparison that the measurements and the goal test rest on: bodies
// are read back from the script entry by entry and matched by origin line.
TEST(BodyComparison, FindsEachEntryByItsOriginLine) {
    HostLog log;
    log.read = {
        {"USER0001 96/01/02 10:00:00", {"Hello", "", "Bye"}},
        {"USER0002 96/01/02 10:00:05", {"Only line"}},
        {"USER0003 96/01/02 10:00:09", {"//x"}},
        {"USER0004 96/01/02 10:00:11", {"never forwarded"}},
    };
    const std::string script = "EW12;a;Y\r\n" + origin("USER0001", "96/01/02 10:00:00") +
                               "\r\n\r\nHello\r\n\r\nBye\r\n//\r\nS\r\n"
                               "EMGATE01;0;b;Y\r\n%%%%% MAIL TO NETB USER0500\r\n" +
                               origin("USER0002", "96/01/02 10:00:05") +
                               "\r\n\r\nOnly line\r\n //\r\n[RET]:read  0:end >\r\n//\r\nS\r\n"
                               "EW12;c;Y\r\n" +
                               origin("USER0003", "96/01/02 10:00:09") +
                               "\r\n\r\n\r\n//x\r\n\r\n//\r\nS\r\n"
                               "EW12;d;Y\r\n" +
                               origin("USER0009", "96/01/02 10:00:20") +
                               "\r\n\r\nnot read\r\n//\r\nS\r\n";

    const auto bodies = ScriptBodies(script);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies.at("USER0002 96/01/02 10:00:05"),
              (std::vector<std::string>{"Only line", "//", "[RET]:read  0:end >"}));

    const BodyComparison c = CompareBodies(log, script);
    EXPECT_EQ(c.expected, 4);
    EXPECT_EQ(c.exact, 2);  // empty lines at either end do not count
    EXPECT_EQ(c.wrong, 1);
    EXPECT_EQ(c.missing, 1);
    EXPECT_EQ(c.extra, 1);
}

}  // namespace
}  // namespace kuravel::hostlog
