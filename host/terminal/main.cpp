// sightlines-host: runs the Sightlines plug-in on game data, as its host would.
#include "CodePage.h"
#include "Demo.h"
#include "EscapingOutput.h"
#include "GameData.h"
#include "HomeLock.h"
#include "HostPaths.h"
#include "HostPlugin.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Manual.h"
#include "ProgramArguments.h"
#include "Session.h"
#include "Signals.h"
#include "Terminal.h"
#include "TextLayout.h"
#include "framework/FileLock.h"
#include "framework/FileSystem.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int EXIT_COMMAND_FAILED = 1;
const int EXIT_CANNOT_START = 2;

const char USAGE[] = "usage: sightlines-host [--home DIR] [--plugin PATH] [--trace] demo [--keep-home]\n"
                     "       sightlines-host [--home DIR] [--plugin PATH] [--trace] play GAMEFILE... "
                     "[--script FILE] [--bail]\n"
                     "       sightlines-host --version | --help\n";

class CStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Says where the race file and settings are, and what already keeps the race file from being
// written: at the start, not only at the close.
void ShowHome(const std::string& strHome)
{
    std::cout << "home: " << strHome << "\nrace file: " << Utf8Path(PathFromUtf8(strHome) / "PLUGINS" / "Sightlines.ini")
              << "\n";
    std::error_code error;
    if (fs::exists("PLUGINS", error) && !fs::is_directory("PLUGINS", error))
        std::cerr << "warning: PLUGINS is not a folder: the race file cannot be written, and this session's "
                     "changes to it will be lost\n";
}

// The exit status once the reader of standard output went away (head, less quit early): that of a
// tool the broken pipe's signal ended, as the shell shows it.
const int EXIT_READER_GONE = 128 + 13;
bool g_bReaderGone = false;

// Standard output that cannot be written (a full device) is said once; a reader that went away is
// not: like any tool at the head of a pipe, the host then ends quietly.
bool OutputWritten()
{
    static bool s_bFailed = false;
    if (s_bFailed)
        return false;
    errno = 0;
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    int nError = WriteError();
    if (auto* pFilter = dynamic_cast<CEscapingStreamBuf*>(std::cout.rdbuf()))
        nError = pFilter->Error() ? pFilter->Error() : nError;
    s_bFailed = true;
    g_bReaderGone = nError == EPIPE;
    if (!g_bReaderGone)
        std::cerr << "sightlines-host: standard output: " << std::strerror(nError ? nError : EIO) << "\n";
    return false;
}

struct SRunOptions
{
    bool bEcho = false;
    bool bNarrate = false;
    bool bBail = false;
    // Where the lines come from, for messages: a file's name, "stdin", or empty at a terminal.
    std::string strSource;
};

// Runs the lines one by one. The session's exit status: 128 + the signal that ended it; else 1 when
// the race file was not written, or a command of a script or a pipe failed.
int RunLines(CSession& session, CLineReader& reader, const SRunOptions& options)
{
    bool bAllSucceeded = true;
    bool bTelling = false;
    std::string strLine;
    int nSignal = 0;
    size_t nLine = 0;
    bool bOutput = OutputWritten();
    session.SetStopCheck(SignalPending);
    // A signal during the start-up ends it; none is left over to be taken for the first command.
    nSignal = TakeSignal();
    while (!nSignal && bOutput && !session.Finished()) {
        bool bRead = reader.ReadLine(strLine);
        nSignal = TakeSignal();
        if (nSignal == SIGINT && reader.Interactive()) {
            // Ctrl-C at the prompt abandons the line, as in other shells.
            nSignal = 0;
            WriteTerminal(EditingOutput(), "^C\n");
            continue;
        }
        if (!bRead && !reader.Error().empty()) {
            std::cerr << "sightlines-host: " << (options.strSource.empty() ? "input" : options.strSource)
                      << ": cannot be read: " << reader.Error() << "\n";
            bAllSucceeded = false;
        }
        // A terminal that hung up ends the session as the hang-up signal does, come it or not.
        if (!bRead && !nSignal && reader.Interactive() && TerminalHungUp())
            nSignal = SIGNAL_HANGUP;
        if (nSignal || !bRead) {
            // Ctrl-D or a signal at the prompt: what follows goes on a line of its own.
            if (reader.Interactive() && nSignal != SIGNAL_HANGUP)
                WriteTerminal(EditingOutput(), "\n");
            break;
        }
        ++nLine;
        if (options.bNarrate && strLine.rfind("##", 0) == 0) {
            std::cout << (bTelling ? "" : "\n") << (strLine.size() > 3 ? strLine.substr(3) : "") << "\n";
            bTelling = true;
            continue;
        }
        bTelling = false;
        if (options.bEcho && !strLine.empty() && strLine[0] != '#')
            std::cout << "> " << strLine << "\n";
        bool bSucceeded =
            session.Execute(strLine, options.strSource.empty() ? "" : options.strSource + ":" + std::to_string(nLine));
        bAllSucceeded = bSucceeded && bAllSucceeded;
        // Output nobody can read ends the session, as it would any tool's.
        bOutput = OutputWritten();
        nSignal = TakeSignal();
        // Ctrl-C at a terminal stops the command and gives the prompt back; any other signal, or
        // Ctrl-C in a script, ends the session once the command has come back.
        if (nSignal == SIGINT && reader.Interactive()) {
            session.ReportStopped();
            nSignal = 0;
        }
        if (nSignal || (!bSucceeded && options.bBail))
            break;
    }
    if (nSignal)
        std::cerr << "sightlines-host: " << SignalName(nSignal) << ": closing the session\n";
    session.Quit();
    if (nSignal)
        return 128 + nSignal;
    if (session.SaveFailed() || !reader.Error().empty() || !bOutput)
        return EXIT_COMMAND_FAILED;
    return bAllSucceeded || reader.Interactive() ? EXIT_SUCCESS : EXIT_COMMAND_FAILED;
}

void ShowFile(const fs::path& path, bool bCp1251)
{
    std::ifstream file(path, std::ios::binary);
    std::cout << Utf8Path(path.filename()) << ":\n";
    std::string strLine;
    while (std::getline(file, strLine)) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::cout << "  | " << (bCp1251 ? ToUtf8(strLine) : strLine) << "\n";
    }
}

void WarnUnlocked(const CHomeLock& lock)
{
    if (!lock.Warning().empty())
        std::cerr << "sightlines-host: warning: " << lock.Warning() << "\n";
}

int Demo(const std::string& strPlugin, bool bTrace, bool bKeepHome, const std::string& strHome)
{
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    fs::path home = PathFromUtf8(strHome);
    if (!strHome.empty()) {
        // A home the player named is kept; one with a race file or settings is not the demo's to change.
        std::error_code error;
        for (const char* pszFile : {"PLUGINS/Sightlines.ini", "settings.json"})
            if (fs::exists(home / pszFile, error))
                throw CStartError(strHome + ": not a fresh home: the demo would change its " + pszFile +
                                  "; give a new or empty folder");
        bKeepHome = true;
    } else {
        home = PathFromUtf8(MakeTemporaryFolder("sightlines-demo-"));
    }
    // A demo's own home goes whatever happens; one the player named stays.
    struct SHomeRemover
    {
        const fs::path& home;
        bool bKeep;
        ~SHomeRemover()
        {
            std::error_code error;
            fs::current_path(fs::temp_directory_path(), error);
            if (!bKeep)
                fs::remove_all(home, error);
        }
    } remover{home, bKeepHome};
    std::cout << "A short session on the sample game, in a fresh home.\n";
    EnterHome(Utf8Path(home));
    int nStatus;
    {
        CHomeLock lock(Utf8Path(home));
        WarnUnlocked(lock);
        ShowHome(Utf8Path(home));
        CSession session(std::move(data), {}, strPlugin, bTrace, std::cout, std::cerr);
        std::istringstream script(DemoScript());
        CLineReader reader(script, false);
        SRunOptions options;
        options.bEcho = options.bNarrate = true;
        options.strSource = "demo";
        nStatus = RunLines(session, reader, options);
    }
    std::cout << "\nWhat the session left behind: the race file (Windows-1251, shown in UTF-8) and the host's settings.\n";
    ShowFile(home / "PLUGINS" / "Sightlines.ini", true);
    ShowFile(home / "settings.json", false);
    if (bKeepHome)
        std::cout << "\nThe home is kept: " << Utf8Path(home) << "\n";
    return nStatus;
}

std::string Absolute(const std::string& strPath)
{
    return strPath.empty() ? strPath : Utf8Path(fs::absolute(PathFromUtf8(strPath)));
}

// Game files and the script as the user typed them, which messages name; the game files made
// absolute too, as the session reopens them from the home.
int Play(const std::vector<std::string>& typedFiles, const std::string& strTypedScript, bool bBail,
         const std::string& strHome, const std::string& strPlugin, bool bTrace)
{
    std::vector<std::string> files;
    for (const std::string& strFile : typedFiles)
        files.push_back(Absolute(strFile));
    bool bScript = !strTypedScript.empty();
    // Everything is read before anything is written, from the folder the names were typed in; a
    // signal meanwhile ends the start-up.
    SGameData data;
    try {
        data = LoadGameFiles(typedFiles, SignalPending);
    } catch (const CLoadStopped&) {
        int nSignal = TakeSignal();
        std::cerr << "sightlines-host: " << SignalName(nSignal) << ": stopped while reading the game files\n";
        return 128 + nSignal;
    }
    // Read whole, in one open: what was checked is what runs, and a read error is said before the
    // session starts. As bytes: the reader knows every line end, and a Ctrl-Z byte does not end a
    // script on Windows.
    std::istringstream script(bScript ? ReadInputFile(strTypedScript) : std::string());
    std::string strHomePath = strHome.empty() ? DefaultHome() : strHome;
    EnterHome(strHomePath);
    CHomeLock lock(strHomePath);
    WarnUnlocked(lock);
    ShowHome(strHomePath);
    CSession session(std::move(data), files, strPlugin, bTrace, std::cout, std::cerr);
    CLineReader reader(bScript ? script : std::cin, !bScript);
    reader.SetCompleter([&session](const std::vector<std::string>& words) { return session.Completions(words); });
    if (reader.Interactive()) {
        std::cout.flush();
        WriteTerminal(EditingOutput(), Wrapped(std::string("Type help for the commands, quit to leave") +
                                                       (CLineEditor::s_bCompletes ? "; Tab completes." : "."),
                                                   0));
    }
    SRunOptions options;
    options.bEcho = !reader.Interactive();
    options.bBail = bBail;
    options.strSource = bScript ? strTypedScript : reader.Interactive() ? "" : "stdin";
    return RunLines(session, reader, options);
}

int Version(const std::string& strPlugin)
{
    std::cout << "sightlines-host " << SIGHTLINES_VERSION << "\n";
    // The host's version needs no plug-in: one that cannot be loaded is only named as such.
    try {
        CHostPlugin plugin(strPlugin);
        CMapStringToString map;
        plugin.OnAbout(map);
        std::cout << "plug-in: " << ToUtf8(map["Name"].Str()) << " " << ToUtf8(map["Version"].Str()) << " ("
                  << strPlugin << ")\n";
    } catch (const std::exception& error) {
        std::cout << "plug-in: none loaded (" << error.what() << ")\n";
    }
    return EXIT_SUCCESS;
}


// What was wrong with the command line, in the host's words rather than the parser's; extras as
// they were typed, in their order (the parser's message has them last first).
std::string ParseErrorText(const CLI::ParseError& error, const std::vector<std::string>& extras)
{
    std::string strWhat = error.what();
    size_t nColon = strWhat.find(": ");
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && !extras.empty()) {
        std::string strText = extras[0][0] == '-' ? "unknown option: " : "unexpected argument: ";
        for (size_t i = 0; i < extras.size(); ++i) {
            bool bQuoted = extras[i].empty() || extras[i].find_first_of(" \t") != std::string::npos;
            strText += (i ? " " : "") + (bQuoted ? "\"" + extras[i] + "\"" : extras[i]);
        }
        return strText;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && nColon != std::string::npos)
        return strWhat.substr(0, nColon) + " needs a value";
    if (dynamic_cast<const CLI::RequiredError*>(&error) && strWhat.rfind("GAMEFILE", 0) == 0)
        return "play needs one or more game files";
    return strWhat;
}

} // namespace

int Run(std::vector<std::string> args)
{

    CLI::App app{"Runs the Sightlines plug-in on game data, as its host would."};
    app.name("sightlines-host");
    // A path such as /games/rim.json is a path on every system, never an option.
    app.allow_windows_style_options(false);
    app.get_formatter()->column_width(18);
    // What an argument needs is said in the usage and the description, in words.
    app.get_formatter()->label("REQUIRED", "");
    app.footer(HelpFooter());
    std::string strHome, strPlugin, strScript;
    bool bTrace = false, bVersion = false, bBail = false, bManual = false, bCompletion = false, bKeepHome = false;
    std::vector<std::string> files;
    app.add_option("--home", strHome, "the home folder, where the race file and settings go")->type_name("DIR");
    app.add_option("--plugin", strPlugin, std::string("the plug-in module (default: ") + g_pszModuleFile + " beside the host)")
        ->type_name("PATH");
    app.add_flag("--trace", bTrace, "show every request and answer from the start");
    app.add_flag("--version", bVersion, "print the host's and the plug-in's versions");
    // For the build: the manual page and the completion come from these very definitions.
    app.add_flag("--manual-page", bManual)->group("");
    app.add_flag("--bash-completion", bCompletion)->group("");
    CLI::App* pDemo = app.add_subcommand("demo", "a short session on the sample game, in a fresh home");
    CLI::App* pPlay = app.add_subcommand("play", "play games from JSON game files");
    pDemo->add_flag("--keep-home", bKeepHome, "keep the demo's home folder afterwards, to look at its files");
    pPlay->add_option("GAMEFILE", files, "game files, one or more")->required()->type_name("");
    pPlay->add_option("--script", strScript, "commands from this file instead of standard input")->type_name("FILE");
    pPlay->add_flag("--bail", bBail, "stop a script or piped session at its first failed command");
    pDemo->fallthrough();
    pPlay->fallthrough();
    app.require_subcommand(0, 1);
    try {
#ifdef _WIN32
        // The Windows way to ask a program for its help.
        for (std::string& strArg : args)
            if (strArg == "/?")
                strArg = "--help";
#endif
        // CLI11 takes the arguments after the program's name, last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
        app.parse(reversed);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "sightlines-host: " << ParseErrorText(error, app.remaining(true)) << "\n" << USAGE;
        return EXIT_CANNOT_START;
    }

    if (bManual || bCompletion) {
        if (bManual)
            WriteManualPage(std::cout, app, USAGE);
        else
            WriteBashCompletion(std::cout, app);
        return EXIT_SUCCESS;
    }
    try {
        std::string strModule = strPlugin.empty() ? DefaultPlugin() : Absolute(strPlugin);
        if (bVersion)
            return Version(strModule);
        if (!pDemo->parsed() && !pPlay->parsed()) {
            std::cerr << USAGE << "demo runs a short session on the sample game; play GAMEFILE lets you play.\n";
            return EXIT_CANNOT_START;
        }
        strHome = Absolute(strHome);
        if (pDemo->parsed())
            return Demo(strModule, bTrace, bKeepHome, strHome);
        return Play(files, strScript, bBail, strHome, strModule, bTrace);
    } catch (const std::bad_alloc&) {
        std::cerr << "sightlines-host: out of memory\n";
    } catch (const std::exception& error) {
        // One line per problem: a game file may have several.
        std::istringstream lines(error.what());
        for (std::string strLine; std::getline(lines, strLine);)
            std::cerr << "sightlines-host: " << strLine << "\n";
    }
    return EXIT_CANNOT_START;
}

int main(int argc, char** argv)
{
    CTerminalSetup terminal;
    InstallSignalHandlers();
    // A signal ends a save's wait for another process's lock as it ends the session: the save goes on.
    FxSetWaitCancelHook([]() { return SignalPending() ? 1 : 0; });
    CEscapedStream escapedOut(std::cout), escapedErr(std::cerr);
    int nStatus = Run(Utf8Arguments(argc, argv));
    SessionClosed();
    // What could not be written fails the run, as for any tool: --help into a full device, say.
    bool bWritten = OutputWritten();
    if (g_bReaderGone && (nStatus == EXIT_SUCCESS || nStatus == EXIT_COMMAND_FAILED))
        return EXIT_READER_GONE;
    return !bWritten && nStatus == EXIT_SUCCESS ? EXIT_COMMAND_FAILED : nStatus;
}
