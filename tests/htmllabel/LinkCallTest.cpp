#include "htmllabel/parse/LinkCall.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace htmllabel;

TEST(HtmlLinkCall, ParsesTheCallForms)
{
    struct Case {
        const char *text;
        const char *proc;
        QStringList args;
    } cases[] = {
        {"Proc", "Proc", {}},
        {"Proc()", "Proc", {}},
        {"Proc(a, b)", "Proc", {"a", "b"}},
        {"Proc a, b", "Proc", {"a", "b"}},
        {"Proc(a,,b)", "Proc", {"a", "b"}},
        {"Proc(a,'x, y')", "Proc", {"a", "x, y"}},
        {"Proc(a, 'x, y')", "Proc", {"a", "'x", "y'"}}, // the blank before the quote lets the comma split
        {"Proc(a) b", "Proc", {"a", "b"}},
        {"Proc('')", "Proc", {}},
        {"  Proc", "Proc", {}},
        {"Proc(\"q\", 'r')", "Proc", {"q", "r"}},
        {"", "", {}},
        {"Proc(a,'x,b)", "Proc", {"a", "'x,b)"}}, // an open quote swallows the separators
        {"Proc(a,',b)", "Proc", {"a"}},            // a lone quote ends the parsing
        {"Proc(a,'", "Proc", {"a"}},             // a lone quote ends the parsing
    };
    for (const Case &c : cases) {
        const LinkCall call = parseLinkCall(QString::fromUtf8(c.text));
        EXPECT_EQ(call.procName, QString::fromUtf8(c.proc)) << c.text;
        EXPECT_EQ(call.args, c.args) << c.text;
    }
}

TEST(HtmlLinkCall, RegistryCallsOnlyRegisteredProcedures)
{
    HostCallRegistry reg;
    QStringList got;
    int calls = 0;
    reg.registerProcedure(QStringLiteral("ApriScheda"), [&](const QStringList &args) {
        got = args;
        ++calls;
    });

    EXPECT_TRUE(reg.call(parseLinkCall(QStringLiteral("aprischeda(1, 'due')"))));
    EXPECT_EQ(got, (QStringList{"1", "due"}));

    // Unknown names and an empty name do nothing.
    EXPECT_FALSE(reg.call(parseLinkCall(QStringLiteral("Shell(rm)"))));
    EXPECT_FALSE(reg.call(parseLinkCall(QString())));
    EXPECT_EQ(calls, 1);

    // Nine arguments: called without arguments.
    EXPECT_TRUE(reg.call(parseLinkCall(QStringLiteral("ApriScheda(1,2,3,4,5,6,7,8,9)"))));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(reg.call(parseLinkCall(QStringLiteral("ApriScheda(1,2,3,4,5,6,7,8)"))));
    EXPECT_EQ(got.size(), 8);

    // A failing procedure is reported to the caller only.
    reg.registerProcedure(QStringLiteral("Guasta"), [](const QStringList &) { throw std::runtime_error("x"); });
    EXPECT_FALSE(reg.call(parseLinkCall(QStringLiteral("Guasta"))));

    reg.unregisterProcedure(QStringLiteral("APRISCHEDA"));
    EXPECT_FALSE(reg.contains(QStringLiteral("ApriScheda")));
    EXPECT_FALSE(reg.call(parseLinkCall(QStringLiteral("ApriScheda"))));
}
