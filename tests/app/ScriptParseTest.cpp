/*
 * Checks how script text becomes commands. Script::parse takes the text and a file name and gives
 * back either the commands in file order, each with its line number, or an error that starts with
 * the file and line; Script::load does the same from a path. Single valid lines go through a
 * helper that insists on exactly one command, while line ends and bad lines are covered by tables
 * of cases. Nothing is run here, so names of buttons and texts need not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/Script.h"

namespace {

using Kind = ScriptCommand::Kind;

// Parses a text that must hold exactly one command and returns it. If it does not, the test is
// marked as failed and a default command comes back, so the caller can go on comparing without
// touching an empty optional or list.
ScriptCommand only(std::string_view text) {
    const Script::Parsed p = Script::parse(text, "s.txt");
    EXPECT_TRUE(p.script) << p.error;
    if (!p.script || p.script->commands.size() != 1) {
        ADD_FAILURE() << "expected exactly one command from: " << text;
        return {};
    }
    return p.script->commands.front();
}

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    const ScriptCommand wait = only("wait 1.5");
    EXPECT_EQ(wait.kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(wait.seconds, 1.5);

    const ScriptCommand click = only("click PanelLevel/btnStart");
    EXPECT_EQ(click.kind, Kind::Click);
    EXPECT_EQ(click.target, "PanelLevel/btnStart");

    // Coordinates may be negative and have fractions, so a press can also be aimed outside the
    // design area.
    const ScriptCommand press = only("press 540 -20.5");
    EXPECT_EQ(press.kind, Kind::Press);
    EXPECT_FLOAT_EQ(press.x, 540);
    EXPECT_FLOAT_EQ(press.y, -20.5f);

    const ScriptCommand drag = only("drag 100 900 0.5");
    EXPECT_EQ(drag.kind, Kind::Drag);
    EXPECT_FLOAT_EQ(drag.x, 100);
    EXPECT_FLOAT_EQ(drag.y, 900);
    EXPECT_DOUBLE_EQ(drag.seconds, 0.5);

    const ScriptCommand active = only("expect-active plResult false");
    EXPECT_EQ(active.kind, Kind::ExpectActive);
    EXPECT_EQ(active.target, "plResult");
    EXPECT_FALSE(active.active);
    // Both words are tried, so a parser that left the field at its default would fail one of the
    // two.
    EXPECT_TRUE(only("expect-active plResult true").active);

    const ScriptCommand store = only("expect-store demoClicks 2");
    EXPECT_EQ(store.kind, Kind::ExpectStore);
    EXPECT_EQ(store.target, "demoClicks");
    EXPECT_EQ(store.expected, "2");

    const ScriptCommand reply = only("host-reply ad_revive");
    EXPECT_EQ(reply.kind, Kind::HostReply);
    EXPECT_EQ(reply.target, "ad_revive");

    const ScriptCommand shot = only("screenshot /tmp/a.png");
    EXPECT_EQ(shot.kind, Kind::Screenshot);
    EXPECT_EQ(shot.target, "/tmp/a.png");

    EXPECT_EQ(only("back").kind, Kind::Back);
    EXPECT_EQ(only("lose-focus").kind, Kind::LoseFocus);
    EXPECT_EQ(only("quit").kind, Kind::Quit);
}

TEST(ScriptParse, ExpectedTextIsTheRestOfTheLineSpacesIncluded) {
    // Exactly one separator after the name is dropped, and everything behind it belongs to the
    // text. In "txtTips  two  spaces " the second space is therefore kept and the expected text is
    // " two  spaces ", trailing space included. A tab separates as well as a space does. With
    // expect-text the text may be missing, which means empty.
    const struct {
        const char* line;
        Kind kind;
        const char* target;
        const char* expected;
    } cases[] = {
        {"expect-text txtHello 你好，功德", Kind::ExpectText, "txtHello", "你好，功德"},
        {"expect-text txtTips  two  spaces ", Kind::ExpectText, "txtTips", " two  spaces "},
        {"expect-text txtEmpty", Kind::ExpectText, "txtEmpty", ""},
        {"expect-text-has txtTitle 功德 演", Kind::ExpectTextHas, "txtTitle", "功德 演"},
        {"expect-store nickname 小 明", Kind::ExpectStore, "nickname", "小 明"},
        {"expect-text\ttxtTab\tA b", Kind::ExpectText, "txtTab", "A b"},
    };
    for (const auto& c : cases) {
        const ScriptCommand cmd = only(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.target, c.target) << c.line;
        EXPECT_EQ(cmd.expected, c.expected) << c.line;
    }
}

TEST(ScriptParse, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const Script::Parsed p = Script::parse("# start\n\n   \nwait 1\r\n  # indented comment\n\tclick btnHello\nquit", "s.txt");
    ASSERT_TRUE(p.script) << p.error;
    const auto& cmds = p.script->commands;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[1].line, 6);
    EXPECT_EQ(cmds[1].target, "btnHello");
    EXPECT_EQ(cmds[2].line, 7);
    EXPECT_EQ(p.script->where(cmds[1]), "s.txt:6: ");
}

TEST(ScriptParse, ByteOrderMarkAndEveryLineEndReadAsText) {
    const struct {
        const char* what;
        std::string_view text;
    } cases[] = {
        {"LF", "wait 1\nexpect-text txtA 功德\n\nquit\n"},
        {"byte-order mark", "\xEF\xBB\xBFwait 1\nexpect-text txtA 功德\n\nquit\n"},
        {"CR LF", "wait 1\r\nexpect-text txtA 功德\r\n\r\nquit\r\n"},
        {"byte-order mark and CR LF", "\xEF\xBB\xBFwait 1\r\nexpect-text txtA 功德\r\n\r\nquit"},
        {"bare CR", "wait 1\rexpect-text txtA 功德\r\rquit\r"},
    };
    for (const auto& c : cases) {
        const Script::Parsed p = Script::parse(c.text, "s.txt");
        ASSERT_TRUE(p.script) << c.what << ": " << p.error;
        const auto& cmds = p.script->commands;
        ASSERT_EQ(cmds.size(), 3u) << c.what;
        EXPECT_EQ(cmds[0].kind, Kind::Wait) << c.what;
        EXPECT_EQ(cmds[0].line, 1) << c.what;
        EXPECT_EQ(cmds[1].expected, "功德") << c.what;
        EXPECT_EQ(cmds[1].line, 2) << c.what;
        EXPECT_EQ(cmds[2].kind, Kind::Quit) << c.what;
        EXPECT_EQ(cmds[2].line, 4) << c.what;
    }
    // The same rules seen through errors: the leading mark must not appear in the quoted command,
    // and lines are counted alike for CR LF and bare CR.
    const struct {
        std::string_view text;
        const char* error;
    } bad[] = {
        {"\xEF\xBB\xBFjump 3\r\n", "s.txt:1: unknown command 'jump'"},
        {"wait 1\r\n\r\nfly\r\n", "s.txt:3: unknown command 'fly'"},
        {"wait 1\rwait x\r", "s.txt:2: wait SECONDS must be a number of 0 or more, not 'x'"},
        // Only the first bytes of the file can be a byte-order mark.
        {"wait 1\n\xEF\xBB\xBFquit\n", "s.txt:2: unknown command '\xEF\xBB\xBFquit'"},
    };
    for (const auto& b : bad) {
        const Script::Parsed p = Script::parse(b.text, "s.txt");
        EXPECT_FALSE(p.script) << b.error;
        EXPECT_EQ(p.error, b.error);
    }
}

TEST(ScriptParse, EmptyScriptHasNoCommands) {
    // An empty text is a valid script with nothing to do, so the script is set and merely has no
    // commands.
    const Script::Parsed p = Script::parse("", "s.txt");
    ASSERT_TRUE(p.script);
    EXPECT_TRUE(p.script->commands.empty());
}

TEST(ScriptParse, BadLinesNameFileLineAndProblem) {
    // Commands and the words true and false are matched with their case. A number must fill its
    // whole word, so "1s" is refused, and "nan" is too. For expect-text-has, a lone space after
    // the name still counts as no text, unlike expect-text, which accepts an empty one.
    const struct {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "wait expects SECONDS"},
        {"wait soon", "'soon'"},
        {"wait -1", "'-1'"},
        {"wait 1 2", "got 2 arguments"},
        {"wait nan", "'nan'"},
        {"wait 1s", "'1s'"},
        {"click", "click expects NAME"},
        {"click a b", "got 2 arguments"},
        {"press 10", "press expects X Y"},
        {"press 10 y", "Y must be a number"},
        {"press x 10", "X must be a number"},
        {"drag 0 100", "drag expects X0 X1 SECONDS"},
        {"drag 0 100 0", "above 0"},
        {"drag a 100 1", "X0 must be a number"},
        {"expect-text", "expect-text expects NAME TEXT"},
        {"expect-text-has txtA", "the text is missing"},
        {"expect-text-has txtA ", "the text is missing"},
        {"expect-active btnA", "expects NAME true|false"},
        {"expect-active btnA yes", "expects true or false, not 'yes'"},
        {"expect-active btnA TRUE", "not 'TRUE'"},
        {"expect-store demoClicks", "the text is missing"},
        {"host-reply", "host-reply expects KEY"},
        {"host-reply a b", "got 2 arguments"},
        {"screenshot", "screenshot expects FILE"},
        {"quit now", "quit expects no arguments"},
        {"back twice", "back expects no arguments"},
        {"lose-focus 3", "lose-focus expects no arguments"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("wait 0\n# comment\n") + c.line + "\nquit\n";
        const Script::Parsed p = Script::parse(text, "dir/s.txt");
        EXPECT_FALSE(p.script) << c.line;
        EXPECT_EQ(p.error.rfind("dir/s.txt:3: ", 0), 0u) << c.line << " -> " << p.error;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.line << " -> " << p.error;
    }
}

TEST(ScriptParse, TheFirstBadLineIsReportedEvenWithMoreAfterIt) {
    const Script::Parsed p = Script::parse("wait 1\nfly\nwait x\n", "s.txt");
    ASSERT_FALSE(p.script);
    EXPECT_EQ(p.error, "s.txt:2: unknown command 'fly'");
}

TEST(ScriptParse, BinaryBytesInAnErrorAreShownEscaped) {
    // The literal is split after \x7f because E is a hexadecimal digit and would be read as part
    // of the escape. The nine bytes are the 7f byte, the three letters, two control bytes, a
    // space, x and the newline.
    const Script::Parsed p = Script::parse(std::string_view("\x7f" "ELF\x02\x01 x\n", 9), "bin");
    ASSERT_FALSE(p.script);
    // Control bytes are written as \x and two digits, so the message stays readable on a terminal,
    // while the printable letters ELF stay as they are.
    EXPECT_EQ(p.error, "bin:1: unknown command '\\x7fELF\\x02\\x01'");
}

TEST(ScriptParse, UnreadableFilesAreNamed) {
    const Script::Parsed missing = Script::load("/nonexistent/dir/script.txt");
    EXPECT_FALSE(missing.script);
    EXPECT_EQ(missing.error, "cannot read script /nonexistent/dir/script.txt");
    // The folder itself is used as the path: it exists and may even open, yet it cannot be read as
    // text.
    const std::string folder = ::testing::TempDir();
    const Script::Parsed dir = Script::load(folder);
    EXPECT_FALSE(dir.script);
    EXPECT_EQ(dir.error, "cannot read script " + folder + ": it is a folder");

    const std::string fifo = folder + "/script-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to this FIFO, so opening it in the usual way would block for good. The load
    // has to tell by the kind of file, and a mistake there shows as a test that never ends.
    const Script::Parsed waiting = Script::load(fifo);
    // Removed before the checks, so nothing is left in the temporary folder whatever they find.
    std::remove(fifo.c_str());
    EXPECT_FALSE(waiting.script);
    EXPECT_EQ(waiting.error, "cannot read script " + fifo + ": it is a FIFO, not a file");
    // This device never reaches an end, so reading it whole would go on until memory runs out.
    const Script::Parsed endless = Script::load("/dev/zero");
    EXPECT_FALSE(endless.script);
    EXPECT_EQ(endless.error, "cannot read script /dev/zero: it is a character device, not a file");
}

TEST(ScriptParse, ReferenceListsEveryCommand) {
    const std::string ref = Script::reference();
    // Each entry is a command together with its arguments as the reference should show them, so a
    // changed argument list has to be changed here too.
    for (const char* name : {"wait SECONDS", "click NAME", "press X Y", "drag X0 X1 SECONDS", "expect-text NAME TEXT",
                             "expect-text-has NAME TEXT", "expect-active NAME true|false", "expect-store KEY VALUE",
                             "host-reply KEY", "back", "lose-focus", "screenshot FILE", "quit"})
        EXPECT_NE(ref.find(name), std::string::npos) << name;
}

}  // namespace
