// The host at a real terminal: a pseudo-terminal, keys typed into it, signals sent to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How a host is started, where a test needs other than the usual.
struct SHostSetup
{
    // Where the history is kept; inside the home when empty.
    std::string strStateHome;
    // XDG_STATE_HOME unset, as on most systems: the history goes under HOME.
    bool bNoStateHome = false;
    // Whether the host runs behind a shell that ignores the hang-up.
    bool bIgnoreHangUp = false;
    const char* pszLang = "C.UTF-8";
    unsigned short nColumns = 160;
    // The user's home folder (HOME), where not empty.
    std::string strUserHome;
    // Standard output goes to this file, as into a pipe, where it is not empty.
    std::string strOutputFile;
};

// A host running at a terminal of its own, in a fresh home.
class CTerminalHost
{
public:
    CTerminalHost(const std::string& strHome, const std::vector<std::string>& gameFiles,
                  const SHostSetup& setup = SHostSetup())
    {
        std::vector<std::string> args = {SIGHTLINES_HOST, "--home", strHome, "--plugin", SIGHTLINES_MODULE, "play"};
        args.insert(args.end(), gameFiles.begin(), gameFiles.end());
        winsize size = {};
        size.ws_row = 50;
        size.ws_col = setup.nColumns;
        m_pid = ::forkpty(&m_fd, nullptr, nullptr, &size);
        if (m_pid == 0) {
            ::setenv("LANG", setup.pszLang, 1);
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_CTYPE");
            ::setenv("TERM", "xterm", 1);
            // The history goes inside the test's home unless the test says where.
            if (setup.bNoStateHome)
                ::unsetenv("XDG_STATE_HOME");
            else
                ::setenv("XDG_STATE_HOME", (setup.strStateHome.empty() ? strHome + "/.state" : setup.strStateHome).c_str(), 1);
            if (!setup.strUserHome.empty())
                ::setenv("HOME", setup.strUserHome.c_str(), 1);
            if (!setup.strOutputFile.empty()) {
                int fd = ::open(setup.strOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
                    ::_exit(126);
                ::close(fd);
            }
            // Behind a shell that ignores the hang-up and stays: the host, not the session's leader,
            // then gets no hang-up signal from the system when the terminal goes.
            if (setup.bIgnoreHangUp) {
                ::signal(SIGHUP, SIG_IGN);
                pid_t pid = ::fork();
                if (pid > 0) {
                    int nStatus = 0;
                    ::waitpid(pid, &nStatus, 0);
                    ::_exit(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus));
                }
                ::signal(SIGHUP, SIG_DFL);
            }
            std::vector<char*> argv;
            for (std::string& str : args)
                argv.push_back(&str[0]);
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~CTerminalHost()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Keys typed as a person types them: after the prompt has settled. The line editor sets up the
    // terminal as it shows its prompt, and drops what was typed before that.
    void Type(const std::string& strKeys)
    {
        ::usleep(100000);
        ASSERT_EQ(::write(m_fd, strKeys.data(), strKeys.size()), static_cast<ssize_t>(strKeys.size()));
    }
    void Signal(int nSignal) { ::kill(m_pid, nSignal); }
    // The terminal's window closed.
    void CloseTerminal()
    {
        ::close(m_fd);
        m_fd = -1;
    }

    // Reads until the text has appeared since the last wait; false after nSeconds without it.
    bool WaitFor(const std::string& strText, int nSeconds = 20)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        for (;;) {
            size_t nFound = m_strOutput.find(strText, m_nSeen);
            if (nFound != std::string::npos) {
                m_nSeen = nFound + strText.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline || !ReadSome(100))
                return false;
        }
    }

    // Drains the terminal until the host ends; its exit status, or -1.
    int Wait()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            ReadSome(50);
            int nStatus;
            if (::waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
            }
        }
        return -1;
    }

    const std::string& Output() const { return m_strOutput; }

private:
    // False when the terminal is closed.
    bool ReadSome(int nMillis)
    {
        if (m_fd < 0) {
            ::usleep(static_cast<useconds_t>(nMillis) * 1000);
            return false;
        }
        pollfd poll = {m_fd, POLLIN, 0};
        if (::poll(&poll, 1, nMillis) <= 0)
            return true;
        char buffer[4096];
        ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_strOutput.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_strOutput;
    size_t m_nSeen = 0;
};

class TerminalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = fs::temp_directory_path() / ("sightlines-terminal-" + std::to_string(::getpid()));
        fs::remove_all(m_home);
    }
    void TearDown() override { fs::remove_all(m_home); }

    std::string Home() const { return m_home.string(); }
    bool Saved() const
    {
        return fs::exists(m_home / "PLUGINS" / "Sightlines.ini") && fs::exists(m_home / "settings.json");
    }

    fs::path m_home;
};

const char PROMPT[] = "sightlines> ";

SHostSetup StateIn(const std::string& strStateHome)
{
    SHostSetup setup;
    setup.strStateHome = strStateHome;
    return setup;
}

// The lines of the history kept in the state folder, its header first.
std::vector<std::string> HistoryLines(const std::string& strState)
{
    std::vector<std::string> lines;
    std::ifstream history(strState + "/sightlines-host/history");
    for (std::string strLine; std::getline(history, strLine);)
        lines.push_back(strLine);
    return lines;
}

// A session in the home that runs one command typed at the prompt and quits.
void RunOneCommand(const std::string& strHome, const SHostSetup& setup, const char* pszTyped)
{
    CTerminalHost host(strHome, {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type(pszTyped);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("quit\r");
    ASSERT_EQ(host.Wait(), 0) << host.Output();
}

} // namespace

TEST_F(TerminalTest, CyrillicGameNameIsTypedAndOpened)
{
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \"\xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c "
              "\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8\" 2\r");
    EXPECT_TRUE(host.WaitFor("opened \"\xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c "
                             "\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8\", turn 2"))
        << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_TRUE(Saved());
    // What was typed shows once, as the editor shows it: no echo of it as a script's lines have.
    EXPECT_EQ(host.Output().find("\n> "), std::string::npos) << host.Output();
}

// On a narrow terminal, help, the race table and the candidates keep every line within it, breaking
// between words.
TEST_F(TerminalTest, HelpAndTablesFitANarrowTerminal)
{
    SHostSetup setup;
    setup.nColumns = 36;
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("help\r");
    ASSERT_TRUE(host.WaitFor("tells more.")) << host.Output();
    std::string strHelp = host.Output().substr(host.Output().find("help\r"));
    strHelp = strHelp.substr(0, strHelp.find("tells more.") + 11);
    std::istringstream lines(strHelp);
    for (std::string strLine; std::getline(lines, strLine);) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        EXPECT_LE(strLine.size(), 35u) << strLine;
    }
    EXPECT_NE(strHelp.find("    close the configuration window\r\n    without applying it"), std::string::npos) << strHelp;
    // The race table, row by row.
    host.Type("open \"Andromeda Rim\" 2\r");
    ASSERT_TRUE(host.WaitFor("6 shown, 0 hidden")) << host.Output();
    std::string strTable = host.Output().substr(host.Output().find("opened"));
    std::istringstream tableLines(strTable);
    for (std::string strLine; std::getline(tableLines, strLine);) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        EXPECT_LE(strLine.size(), 35u) << strLine;
    }
    EXPECT_NE(strTable.find("race table of \"Andromeda Rim\",\r\nturn 2, filtering off:\r\n  Velari\r\n"),
              std::string::npos)
        << strTable;
    // Candidates: as many to a line as their columns fit.
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \t");
    host.Type("\t");
    EXPECT_TRUE(host.WaitFor("\nAndromeda Rim     \xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c "
                             "\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8\r\nPegasus Drift\r\n"))
        << host.Output();
    host.Type("\x15quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

// Below 22 columns, texts keep lines of 20 for the terminal to wrap, not slivers of a word or two.
TEST_F(TerminalTest, TextsOnATinyTerminalKeepLinesOfTwenty)
{
    SHostSetup setup;
    setup.nColumns = 16;
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \"Andromeda Rim\" 2\r");
    ASSERT_TRUE(host.WaitFor("hidden")) << host.Output();
    EXPECT_NE(host.Output().find("race table of\r\n\"Andromeda Rim\",\r\nturn 2, filtering\r\noff:\r\n"),
              std::string::npos)
        << host.Output();
    // Candidates wider than the terminal: one to a line.
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \t");
    host.Type("\t");
    EXPECT_TRUE(host.WaitFor("\nAndromeda Rim\r\n")) << host.Output();
    EXPECT_TRUE(host.WaitFor("\nPegasus Drift\r\n")) << host.Output();
    host.Type("\x15quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

// From 52 columns (a text of 50 with the margin), each command's text goes beside its usage.
TEST_F(TerminalTest, HelpPutsTheTextsBesideTheCommandsWhereTheyFit)
{
    SHostSetup setup;
    setup.nColumns = 52;
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("help\r");
    ASSERT_TRUE(host.WaitFor("tells more.")) << host.Output();
    EXPECT_NE(host.Output().find("\r\n  open GAME [TURN]        open a game at a turn\r\n"), std::string::npos)
        << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

// A locale that names no encoding for other languages (LANG=C): typed Cyrillic is read all the same.
TEST_F(TerminalTest, CyrillicIsReadInTheCLocale)
{
    SHostSetup setup;
    setup.pszLang = "C";
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \"Andromeda Rim\" 1\r");
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("select \xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b\r");
    EXPECT_TRUE(host.WaitFor("selected 1 row")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    // Completion after those letters.
    host.Type("select \xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b Kr\t\r");
    EXPECT_TRUE(host.WaitFor("selected 2 rows")) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

// Typed at a terminal with the output going to a file (as into `| tee log`): still a person's
// session, its prompts and editing on the terminal, its output alone in the file.
TEST_F(TerminalTest, OutputToAFileKeepsTheSessionInteractive)
{
    SHostSetup setup;
    setup.strOutputFile = (m_home / "log").string();
    // A narrow terminal: what goes to the file is laid out for no terminal.
    setup.nColumns = 30;
    fs::create_directories(m_home);
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("ope\t\"And\t 1\r");
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("gmaes\r");
    ASSERT_TRUE(host.WaitFor("error:")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    std::ifstream log(setup.strOutputFile);
    std::string strLog((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(strLog.find("opened \"Andromeda Rim\", turn 1"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("race table of \"Andromeda Rim\", turn 1, filtering off:\n"), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find(PROMPT), std::string::npos) << strLog;
    EXPECT_EQ(strLog.find("Type help"), std::string::npos) << strLog;
    EXPECT_EQ(host.Output().find("opened"), std::string::npos) << host.Output();
}

TEST_F(TerminalTest, CtrlCAtThePromptClearsTheLine)
{
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open \"Andromeda Rim\" 1\r");
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("select Krell");
    host.Type("\x03");
    ASSERT_TRUE(host.WaitFor("^C")) << host.Output();
    host.Type("games\r");
    EXPECT_TRUE(host.WaitFor("Pegasus Drift")) << host.Output();
    EXPECT_EQ(host.Output().find("selected"), std::string::npos) << "the abandoned line ran";
    // A typo is said, and costs an interactive session nothing at its end.
    host.Type("gmaes\r");
    ASSERT_TRUE(host.WaitFor("error:")) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

TEST_F(TerminalTest, SignalsEndTheSessionWithEverythingWritten)
{
    // A game of many turns: its rescan, traced, writes more than a terminal holds unread, so it is
    // still running when the signal comes.
    fs::create_directories(m_home);
    std::string strGame = R"({"games": [{"name": "Long", "races": [{"name": "A"}], "turns": [)";
    for (int t = 1; t <= 400; ++t)
        strGame += std::string(t > 1 ? "," : "") + R"({"number": )" + std::to_string(t) +
                   R"(, "planets": [{"id": "1", "owner": "A"}], "races": [{"name": "A", "relation": "Peace", "shipTypes": 1}]})";
    strGame += "]}]}";
    std::string strGameFile = (m_home.parent_path() / ("long-game-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(strGameFile) << strGame;

    struct Case
    {
        const char* pszName;
        int nSignal;
        bool bDuringCommand;
        bool bCtrlCFirst;
    };
    for (const Case& c : {Case{"SIGTERM at the prompt", SIGTERM, false, false},
                          Case{"SIGHUP at the prompt", SIGHUP, false, false},
                          Case{"SIGTERM during a command", SIGTERM, true, false},
                          Case{"SIGTERM after a Ctrl-C at the prompt", SIGTERM, false, true},
                          Case{"SIGTERM after a Ctrl-C the command has not yet heard", SIGTERM, true, true}}) {
        fs::remove_all(m_home);
        CTerminalHost host(Home(), {strGameFile});
        ASSERT_TRUE(host.WaitFor(PROMPT)) << c.pszName << host.Output();
        if (c.bDuringCommand) {
            host.Type("open Long 400\r");
            ASSERT_TRUE(host.WaitFor(PROMPT)) << c.pszName;
            host.Type("trace on\r");
            ASSERT_TRUE(host.WaitFor(PROMPT)) << c.pszName;
            host.Type("command Rescan\r");
            ASSERT_TRUE(host.WaitFor("Parameter.1=\"Planets\"")) << c.pszName << host.Output();
        } else {
            host.Type("open Long\r");
            ASSERT_TRUE(host.WaitFor(PROMPT)) << c.pszName;
            host.Type("sel");
        }
        if (c.bCtrlCFirst && c.bDuringCommand) {
            // Noted, not yet taken: the command is held writing to the terminal, which is not read.
            host.Signal(SIGINT);
            ::usleep(300000);
        } else if (c.bCtrlCFirst) {
            host.Type("\x03");
            ASSERT_TRUE(host.WaitFor("^C")) << c.pszName << host.Output();
        }
        host.Signal(c.nSignal);
        EXPECT_EQ(host.Wait(), 128 + c.nSignal) << c.pszName;
        EXPECT_TRUE(Saved()) << c.pszName;
    }
    fs::remove(strGameFile);
}

// The terminal's window closed at the prompt: the session ends as a hang-up, its files written,
// whether the system's hang-up signal reaches the host or only the end of its input does.
TEST_F(TerminalTest, ClosedTerminalEndsTheSessionAsAHangUp)
{
    for (bool bIgnored : {false, true}) {
        fs::remove_all(m_home);
        SHostSetup setup;
        setup.bIgnoreHangUp = bIgnored;
        CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, setup);
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.Type("open \"Andromeda Rim\" 1\r");
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.CloseTerminal();
        EXPECT_EQ(host.Wait(), 128 + SIGHUP) << bIgnored;
        EXPECT_TRUE(Saved()) << bIgnored;
    }
    // Ctrl-D, by contrast, is the end of the input: the session ends as quit ends it.
    fs::remove_all(m_home);
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("\x04");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_TRUE(Saved());
    // What follows goes on a line of its own, not after the prompt.
    EXPECT_NE(host.Output().find("\r\nclosed the plug-in"), std::string::npos) << host.Output();
}

namespace {

// A game of many turns of many planets, in a file beside the home: a rescan of it takes a while at
// a terminal, where the progress line follows every request.
std::string LongGameFile(const fs::path& home, int nTurns, int nPlanets)
{
    std::string strGame = R"({"games": [{"name": "Long", "races": [{"name": "A"}], "turns": [)";
    for (int t = 1; t <= nTurns; ++t) {
        strGame += std::string(t > 1 ? "," : "") + R"({"number": )" + std::to_string(t) + R"(, "planets": [)";
        for (int p = 1; p <= nPlanets; ++p)
            strGame += std::string(p > 1 ? "," : "") + R"({"id": ")" + std::to_string(p) + R"(", "owner": "A"})";
        strGame += R"(], "races": [{"name": "A", "relation": "Peace", "shipTypes": 1}]})";
    }
    strGame += "]}]}";
    std::string strPath = (home.parent_path() / ("long-game-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(strPath) << strGame;
    return strPath;
}

} // namespace

TEST_F(TerminalTest, CtrlCStopsALongCommandAndTheSessionGoesOn)
{
    std::string strGameFile = LongGameFile(m_home, 3000, 20);
    CTerminalHost host(Home(), {strGameFile});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open Long 3000\r");
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("command Rescan\r");
    ASSERT_TRUE(host.WaitFor("busy: Long")) << host.Output();
    host.Type("\x03");
    // The progress says the stop was heard while the plug-in's requests wind down.
    EXPECT_TRUE(host.WaitFor("requests answered; stopping")) << host.Output();
    // The progress line goes before what was scanned is said in its place.
    EXPECT_TRUE(host.WaitFor("requests answered; stopping\r\x1b[K  scanned in part \"Long\"")) << host.Output();
    EXPECT_TRUE(host.WaitFor("stopped: the command was cut short by Ctrl-C")) << host.Output();
    EXPECT_TRUE(host.WaitFor("\"Long\" was scanned only in part: open it and rescan to finish it")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("games\r");
    EXPECT_TRUE(host.WaitFor("\"Long\": turns")) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_TRUE(Saved());
    fs::remove(strGameFile);
}

// Ctrl-C while a script runs ends the session once the command has come back: the rest of the
// script is not run, and the race file is saved.
TEST_F(TerminalTest, CtrlCDuringAScriptEndsIt)
{
    std::string strGameFile = LongGameFile(m_home, 3000, 20);
    std::string strScript = (m_home.parent_path() / ("script-" + std::to_string(::getpid()))).string();
    std::ofstream(strScript) << "open Long 3000\ncommand Rescan\ngames\n";
    CTerminalHost host(Home(), {strGameFile, "--script", strScript});
    ASSERT_TRUE(host.WaitFor("busy: Long")) << host.Output();
    host.Type("\x03");
    EXPECT_EQ(host.Wait(), 128 + SIGINT) << host.Output();
    EXPECT_NE(host.Output().find(": closing the session"), std::string::npos) << host.Output();
    EXPECT_EQ(host.Output().find("> games"), std::string::npos) << host.Output();
    EXPECT_TRUE(Saved());
    fs::remove(strGameFile);
    fs::remove(strScript);
}

// Ctrl-C during a scan of the games list: what was scanned is told as it was, in part or not at
// all, and what finishes each game.
TEST_F(TerminalTest, CtrlCDuringGamesListSaysWhatWasScanned)
{
    std::string strGame = R"({"games": [)";
    for (const char* pszName : {"Long", "Later"}) {
        strGame += std::string(strGame.back() == '[' ? "" : ",") + R"({"name": ")" + pszName +
                   R"(", "races": [{"name": "A"}], "turns": [)";
        for (int t = 1; t <= 3000; ++t) {
            // Later's first turn shows nothing met: opened, it is asked about and still gets no entry.
            bool bEmpty = t == 1 && std::string(pszName) == "Later";
            strGame += std::string(t > 1 ? "," : "") + R"({"number": )" + std::to_string(t) + R"(, "planets": [)";
            for (int p = 1; p <= 20 && !bEmpty; ++p)
                strGame += std::string(p > 1 ? "," : "") + R"({"id": ")" + std::to_string(p) + R"(", "owner": "A"})";
            strGame += R"(], "races": [{"name": "A", "relation": "Peace", "shipTypes": )" + std::string(bEmpty ? "0" : "1") +
                       "}]}";
        }
        strGame += "]}";
    }
    strGame += "]}";
    std::string strGameFile = (m_home.parent_path() / ("two-games-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(strGameFile) << strGame;
    CTerminalHost host(Home(), {strGameFile});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    // What an earlier command asked of a game does not count as scanning it.
    host.Type("open Later 1\r");
    ASSERT_TRUE(host.WaitFor("opened \"Later\", turn 1")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("gameslist\r");
    // Stopped past the turns a summary lists.
    ASSERT_TRUE(host.WaitFor("busy: Long, turn 2975,")) << host.Output();
    host.Type("\x03");
    EXPECT_TRUE(host.WaitFor("scanned in part \"Long\", turns 2999")) << host.Output();
    EXPECT_TRUE(host.WaitFor("before the stop)")) << host.Output();
    EXPECT_TRUE(host.WaitFor("not scanned \"Later\": stopped")) << host.Output();
    EXPECT_TRUE(host.WaitFor("\"Long\" was scanned only in part: open it and rescan to finish it")) << host.Output();
    EXPECT_TRUE(host.WaitFor("\"Later\" was not scanned: gameslist scans it")) << host.Output();
    EXPECT_EQ(host.Output().find("2999 in all"), std::string::npos) << host.Output();
    // Past the turns listed, the last one named is the last scanned, not the one the stop left unanswered.
    std::smatch counted;
    std::string strOutput = host.Output();
    ASSERT_TRUE(std::regex_search(strOutput, counted,
                                  std::regex("scanned in part \"Long\", turns [0-9 ]+ \\.\\.\\. ([0-9]+), ([0-9]+) in all")))
        << strOutput;
    EXPECT_EQ(std::stoi(counted[1]) + std::stoi(counted[2]), 3000) << counted[0];
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    fs::remove(strGameFile);
}

TEST_F(TerminalTest, ProgressLineShowsNamesEscaped)
{
    // A name that would set the terminal's title, raw.
    std::string strGameFile = (m_home.parent_path() / ("evil-game-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(strGameFile) << R"({"games": [{"name": "Evil\u001b]0;PWNED\u0007Game", "races": [{"name": "A"}], )"
                               << R"("turns": [{"number": 1, "planets": [{"id": "1", "owner": "A"}], "races": []}, )"
                               << R"({"number": 2, "planets": [], "races": []}]}, )"
                               << R"({"name": "Evil Twin", "races": [], "turns": []}]})";
    CTerminalHost host(Home(), {strGameFile});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("gameslist\r");
    EXPECT_TRUE(host.WaitFor("busy: Evil\\x1b]0;PWNED\\x07Game")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    // Nor in the list of candidates, where columns follow the names as shown.
    host.Type("open E\t");
    host.Type("\t");
    EXPECT_TRUE(host.WaitFor("\nEvil\\x1b]0;PWNED\\x07Game  Evil Twin\r\n")) << host.Output();
    host.Type("\x15");
    ASSERT_TRUE(host.WaitFor(PROMPT));
    EXPECT_EQ(host.Output().find("\x1b]0;"), std::string::npos) << "a name drove the terminal";
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    fs::remove(strGameFile);
}

TEST_F(TerminalTest, SignalDuringTheLoadEndsTheStartUp)
{
    // Large enough to take a while to read, whatever the machine.
    std::string strGameFile = LongGameFile(m_home, 40000, 20);
    for (int nSignal : {SIGINT, SIGTERM}) {
        CTerminalHost host(Home(), {strGameFile});
        ::usleep(200000);
        host.Signal(nSignal);
        EXPECT_EQ(host.Wait(), 128 + nSignal) << host.Output();
        EXPECT_NE(host.Output().find("stopped while reading the game files"), std::string::npos) << host.Output();
    }
    fs::remove(strGameFile);
}

// A signal once the game files are read, while the plug-in starts (its race file is large): the
// session ends before its first prompt, the race file written as it was read.
TEST_F(TerminalTest, SignalWhileThePluginStartsEndsTheSession)
{
    fs::create_directories(m_home / "PLUGINS");
    std::string strRaces;
    for (int g = 1; g <= 300000; ++g)
        strRaces += "+Game " + std::to_string(g) + "\r\nKrell\r\nZorg\r\n\r\n";
    std::ofstream(m_home / "PLUGINS" / "Sightlines.ini", std::ios::binary) << strRaces;
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE});
    ASSERT_TRUE(host.WaitFor("race file: ")) << host.Output();
    host.Signal(SIGTERM);
    EXPECT_EQ(host.Wait(), 128 + SIGTERM) << host.Output();
    EXPECT_NE(host.Output().find("Terminated: closing the session"), std::string::npos) << host.Output();
    EXPECT_EQ(host.Output().find(PROMPT), std::string::npos) << host.Output();
    std::ostringstream written;
    written << std::ifstream((m_home / "PLUGINS" / "Sightlines.ini").string(), std::ios::binary).rdbuf();
    EXPECT_TRUE(written.str() == strRaces) << written.str().size() << " bytes of " << strRaces.size();
}

// Ctrl-C while the game files are read again abandons the reload; the session goes on with the
// games as they were.
TEST_F(TerminalTest, CtrlCAbandonsAReload)
{
    std::string strGameFile = LongGameFile(m_home, 40000, 20);
    CTerminalHost host(Home(), {strGameFile});
    // A file that takes a while to read takes longer with the sanitizers, on a busy machine.
    ASSERT_TRUE(host.WaitFor(PROMPT, 300)) << host.Output();
    host.Type("open Long 40000\r");
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("reload\r");
    ::usleep(200000);
    host.Signal(SIGINT);
    EXPECT_TRUE(host.WaitFor("reload abandoned: the games stay as they were")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("table\r");
    EXPECT_TRUE(host.WaitFor("race table of \"Long\", turn 40000")) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    fs::remove(strGameFile);
}

TEST_F(TerminalTest, TabCompletesCommandsGamesAndRaces)
{
    // A file in the home is no word of the session's: Tab never offers file names.
    fs::create_directories(m_home);
    std::ofstream(m_home / "zz-file-in-the-home").put('x');
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn((m_home / "state").string()));
    // The start says so, on a line of its own.
    ASSERT_TRUE(host.WaitFor("\nType help for the commands, quit to leave; Tab completes.\r\n")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("ope\t");
    host.Type("and\t");
    host.Type("\r");
    EXPECT_TRUE(host.WaitFor("opened \"Andromeda Rim\", turn 2")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("why kr\t\r");
    EXPECT_TRUE(host.WaitFor("\"Krell\" in \"Andromeda Rim\", turn 2")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("command Ena\t\r");
    EXPECT_TRUE(host.WaitFor("command \"Enable\"")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("remove Sk\t\r");
    EXPECT_TRUE(host.WaitFor("command \"Remove race(s)\"")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    // After Cyrillic words, the editor's character counts are no byte offsets.
    host.Type("select \xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b Kr\t\r");
    EXPECT_TRUE(host.WaitFor("selected 2 rows"))
        << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    // An odd number of Cyrillic letters, inside quotes, in the other case than the name's.
    host.Type("open \"\xd1\x82\t1\r");
    EXPECT_TRUE(host.WaitFor("opened \"\xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c "
                             "\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8\", turn 1"))
        << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    // Several candidates: what they share goes in (the opening quote), then they are listed as they
    // read, without quotes, and the line stays as typed.
    host.Type("open \t");
    host.Type("\t");
    // Every candidate, to the last, in columns as wide as the widest name on the screen, two more.
    EXPECT_TRUE(host.WaitFor("Andromeda Rim     \xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c"))
        << host.Output();
    // The last row ends where its last name does.
    EXPECT_TRUE(host.WaitFor("\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8  Pegasus Drift\r\n")) << host.Output();
    // Under the list, the prompt and what was typed come back, and typing goes on from there.
    EXPECT_TRUE(host.WaitFor(std::string(PROMPT) + "open \"")) << host.Output();
    host.Type("P\t\r");
    EXPECT_TRUE(host.WaitFor("opened \"Pegasus Drift\"")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("help zz\t\r");
    EXPECT_TRUE(host.WaitFor("no command \"zz\"")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    // The boxes of the pages open, for tick and untick alike.
    host.Type("config\r");
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("untick \"Show r\t\r");
    EXPECT_TRUE(host.WaitFor("[ ] Show races when war")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("\x15quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}

// Candidates that share no more than was typed, in another case: the word stays as typed.
TEST_F(TerminalTest, CandidatesInOtherCasesLeaveTheWordAsTyped)
{
    std::string strGameFile = (m_home.parent_path() / ("case-games-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(strGameFile) << R"({"games": [{"name": "Krella", "races": [], "turns": []}, )"
                               << R"({"name": "Krozz", "races": [], "turns": []}]})";
    CTerminalHost host(Home(), {strGameFile});
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("open kr\t");
    host.Type("\t");
    EXPECT_TRUE(host.WaitFor("\nKrella  Krozz\r\n")) << host.Output();
    EXPECT_TRUE(host.WaitFor(std::string(PROMPT) + "open kr")) << host.Output();
    host.Type("\r");
    EXPECT_TRUE(host.WaitFor("no game \"kr\"")) << host.Output();
    ASSERT_TRUE(host.WaitFor(PROMPT));
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    fs::remove(strGameFile);
}

TEST_F(TerminalTest, HistoryOfTwoSessionsAtOnceKeepsBoth)
{
    std::string strState = (m_home / "state").string();
    CTerminalHost first((m_home / "first").string(), {SIGHTLINES_SAMPLE}, StateIn(strState));
    CTerminalHost second((m_home / "second").string(), {SIGHTLINES_SAMPLE}, StateIn(strState));
    ASSERT_TRUE(first.WaitFor(PROMPT)) << first.Output();
    ASSERT_TRUE(second.WaitFor(PROMPT)) << second.Output();
    first.Type("games\r");
    second.Type("about\r");
    ASSERT_TRUE(first.WaitFor(PROMPT));
    ASSERT_TRUE(second.WaitFor(PROMPT));
    first.Type("quit\r");
    ASSERT_EQ(first.Wait(), 0) << first.Output();
    second.Type("quit\r");
    ASSERT_EQ(second.Wait(), 0) << second.Output();
    std::ifstream history(strState + "/sightlines-host/history");
    std::string strHistory((std::istreambuf_iterator<char>(history)), std::istreambuf_iterator<char>());
    EXPECT_NE(strHistory.find("games\n"), std::string::npos) << strHistory;
    EXPECT_NE(strHistory.find("about\n"), std::string::npos) << strHistory;
    // The editor's header once, at the top: a second would come back as a typed line.
    EXPECT_EQ(strHistory.rfind("_HiStOrY_V2_\n"), 0u) << strHistory;
    // Nothing but the history is left in its folder: each session's own copy of its lines goes.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(strState + "/sightlines-host"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"history"});
}

// A history that another session holds and does not let go of costs this one its lines, said, but
// never its end; one it lets go of within the wait is saved: the wait is one, not a glance. Held
// even only to read it (a shared lock): lines are added under a lock no other holder shares.
TEST_F(TerminalTest, HistoryHeldByAnotherSessionIsWaitedForAWhileOnly)
{
    std::string strState = (m_home / "state").string();
    fs::create_directories(strState + "/sightlines-host");
    std::string strHistory = strState + "/sightlines-host/history";
    for (bool bLetGo : {false, true}) {
        SCOPED_TRACE(bLetGo ? "let go within the wait" : "held");
        {
            std::ofstream history(strHistory);
            history << "_HiStOrY_V2_\nold\n";
        }
        int fd = ::open(strHistory.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn(strState));
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.Type("games\r");
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.Type("quit\r");
        if (bLetGo) {
            ASSERT_TRUE(host.WaitFor("closed the plug-in")) << host.Output();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(fd);
            EXPECT_EQ(host.Wait(), 0) << host.Output();
            EXPECT_EQ(host.Output().find("the history was not saved"), std::string::npos) << host.Output();
        } else {
            EXPECT_TRUE(host.WaitFor("the history was not saved: " + strHistory +
                                     ": another session held it for 2 s"))
                << host.Output();
            EXPECT_EQ(host.Wait(), 0) << host.Output();
            ::close(fd);
        }
        std::ifstream history(strHistory);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(history), std::istreambuf_iterator<char>()),
                  bLetGo ? "_HiStOrY_V2_\nold\ngames\nquit\n" : "_HiStOrY_V2_\nold\n");
        EXPECT_TRUE(Saved());
    }
}

// A full history keeps each session's lines: the oldest make room, whatever the file held.
TEST_F(TerminalTest, HistoryAtItsLimitKeepsTheNewestLines)
{
    for (int nOld : {999, 1000, 1500}) {
        SCOPED_TRACE(nOld);
        std::string strState = (m_home / ("state" + std::to_string(nOld))).string();
        fs::create_directories(strState + "/sightlines-host");
        {
            std::ofstream history(strState + "/sightlines-host/history");
            history << "_HiStOrY_V2_\n";
            for (int i = 1; i <= nOld; ++i)
                history << "old" << i << "\n";
        }
        for (const char* pszTyped : {"games\r", "about\r"})
            RunOneCommand(Home(), StateIn(strState), pszTyped);
        std::vector<std::string> lines = HistoryLines(strState);
        ASSERT_EQ(lines.size(), 1001u);
        EXPECT_EQ(lines[0], "_HiStOrY_V2_");
        EXPECT_EQ(lines[1], "old" + std::to_string(nOld - 995));
        EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
                  (std::vector<std::string>{"old" + std::to_string(nOld), "games", "quit", "about", "quit"}));
    }
}

// Without XDG_STATE_HOME, or with one that is not an absolute path, the history is kept under HOME.
TEST_F(TerminalTest, HistoryIsKeptUnderTheHomeFolderOtherwise)
{
    for (bool bUnset : {true, false}) {
        SCOPED_TRACE(bUnset ? "unset" : "relative");
        SHostSetup setup;
        setup.strUserHome = (m_home / (bUnset ? "user" : "user2")).string();
        setup.bNoStateHome = bUnset;
        setup.strStateHome = "relative";
        RunOneCommand(Home(), setup, "games\r");
        EXPECT_EQ(HistoryLines(setup.strUserHome + "/.local/state"),
                  (std::vector<std::string>{"_HiStOrY_V2_", "games", "quit"}));
    }
}

// A link planted at the history's name is not written through: the file it leads to stays as it
// was, and the history is said not to be saved.
TEST_F(TerminalTest, HistoryAtALinkIsNotWrittenThrough)
{
    std::string strState = (m_home / "state").string();
    fs::create_directories(strState + "/sightlines-host");
    {
        std::ofstream victim((m_home / "victim").string());
        victim << "not a history\n";
    }
    fs::create_symlink(m_home / "victim", strState + "/sightlines-host/history");
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn(strState));
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("games\r");
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_NE(host.Output().find("the history was not saved"), std::string::npos) << host.Output();
    std::ifstream victim((m_home / "victim").string());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "not a history\n");
}

// A session that typed more lines than the history holds keeps its own last ones.
TEST_F(TerminalTest, HistoryOfALongSessionKeepsItsLastLines)
{
    std::string strState = (m_home / "state").string();
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn(strState));
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    // Comments, a hundred at a time, each seen back before the next are typed.
    for (int nFirst = 1; nFirst <= 1005; nFirst += 100) {
        std::string strKeys;
        int nLast = std::min(nFirst + 99, 1005);
        for (int i = nFirst; i <= nLast; ++i)
            strKeys += "#" + std::to_string(i) + "\r";
        host.Type(strKeys);
        ASSERT_TRUE(host.WaitFor(std::string(PROMPT) + "#" + std::to_string(nLast) + "\r\n")) << nLast;
    }
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_EQ(host.Output().find("the history was not saved"), std::string::npos) << host.Output();
    std::vector<std::string> lines = HistoryLines(strState);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[1], "#7");
    EXPECT_EQ(lines[999], "#1005");
    EXPECT_EQ(lines[1000], "quit");
}

// A state folder that is no absolute path is passed over, as the desktop's convention asks; the
// history's folder is the user's alone, as the lines in it are.
TEST_F(TerminalTest, HistoryGoesUnderTheUsersHomeForTheUserAlone)
{
    SHostSetup setup = StateIn("state");
    setup.strUserHome = (m_home / "user").string();
    RunOneCommand(Home(), setup, "games\r");
    fs::path folder = m_home / "user" / ".local" / "state" / "sightlines-host";
    EXPECT_TRUE(fs::exists(folder / "history"));
    EXPECT_FALSE(fs::exists(m_home / "state"));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

    // A home that is no absolute path either: no history, rather than one in whatever folder the
    // host is in.
    setup.strUserHome = "user2";
    RunOneCommand(Home(), setup, "games\r");
    EXPECT_FALSE(fs::exists(m_home / "user2"));
    EXPECT_FALSE(fs::exists("user2"));
    EXPECT_FALSE(fs::exists(m_home / "state"));
}

TEST_F(TerminalTest, HistoryIsKeptBetweenSessions)
{
    std::string strState = (m_home / "state").string();
    {
        CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn(strState));
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.Type("games\r");
        ASSERT_TRUE(host.WaitFor("Pegasus Drift")) << host.Output();
        // An empty line is no command to come back to.
        host.Type("\r");
        ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
        host.Type("quit\r");
        ASSERT_EQ(host.Wait(), 0) << host.Output();
    }
    EXPECT_EQ(fs::status(strState + "/sightlines-host/history").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    CTerminalHost host(Home(), {SIGHTLINES_SAMPLE}, StateIn(strState));
    ASSERT_TRUE(host.WaitFor(PROMPT)) << host.Output();
    // Up arrow, twice: past "quit" to "games".
    host.Type("\x1b[A");
    host.Type("\x1b[A\r");
    EXPECT_TRUE(host.WaitFor("Pegasus Drift")) << host.Output();
    host.Type("quit\r");
    EXPECT_EQ(host.Wait(), 0) << host.Output();
}
