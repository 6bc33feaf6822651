/*
 * Writes a roff manual page and a bash completion script to a stream, both by walking the options
 * and subcommands of a CLI11 application. The manual page also takes in the session's command
 * table and a good deal of fixed text. Plain text reaches the page through Roff, which escapes it,
 * or through Filled, which escapes and then wraps it; the fixed roff around it is written already
 * escaped. Nothing is kept between calls, and the application is only read.
 */
#include "Manual.h"

#include "Session.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

// Text as roff takes it: backslashes doubled, a leading dot or quote guarded, dashes literal.
std::string Roff(const std::string& str)
{
    std::string strOut;
    for (char ch : str) {
        if (ch == '\\')
            strOut += "\\\\";
        else if (ch == '-')
            strOut += "\\-";
        else
            strOut += ch;
    }
    // Only the start of the whole string is guarded, not the lines after it. The \& prints nothing
    // but keeps roff from taking the line as a request: ".ini" becomes "\&.ini".
    if (!strOut.empty() && (strOut[0] == '.' || strOut[0] == '\''))
        strOut.insert(0, "\\&");
    return strOut;
}

// Roff text filled into source lines of at most 78 bytes; roff joins them again.
std::string Filled(const std::string& strText)
{
    // Escaping comes before splitting, so the widths below count the escaped bytes. Reading by
    // words turns line breaks and runs of blanks into single blanks. A first word that Roff has
    // guarded now begins with a backslash, so it is not guarded twice.
    std::istringstream words(Roff(strText));
    std::string strWord, strLine, strOut;
    while (words >> strWord) {
        // The 1 is the blank between them: after 70 bytes a word of 7 still fits, making 78, and
        // one of 8 starts a new line. A word longer than 78 is never cut.
        if (!strLine.empty() && strLine.size() + 1 + strWord.size() > 78) {
            strOut += strLine + "\n";
            strLine.clear();
        }
        // A word that begins a line must not read as a request.
        if (strLine.empty() && (strWord[0] == '.' || strWord[0] == '\''))
            strWord.insert(0, "\\&");
        strLine += (strLine.empty() ? "" : " ") + strWord;
    }
    // The last line has no line break of its own; the callers add it.
    return strOut + strLine;
}

// The usage lines without their "usage:" and the indent that lines them up under it, each within
// 78 columns: a longer one goes on under the program's name.
std::string Synopsis(const char* pszUsage)
{
    const size_t WIDTH = 78;
    // 16 blanks, so that a continued line starts under the first argument.
    const std::string strIndent(std::string("sightlines-host ").size(), ' ');
    std::istringstream lines(pszUsage);
    std::string strLine, strOut;
    while (std::getline(lines, strLine)) {
        size_t nStart = strLine.find("sightlines-host");
        if (nStart != std::string::npos)
            strLine = strLine.substr(nStart);
        while (strLine.size() > WIDTH) {
            // The search starts at index 78, so a blank just past a full line of 78 still serves.
            // A line of 100 whose last such blank is at 70 gives a piece of 70 and a rest of 16 +
            // 29 = 45.
            size_t nBreak = strLine.rfind(' ', WIDTH);
            // A cut at a blank within the name or the indent would leave a rest no shorter than
            // before, and the loop would not end; such a line stays long.
            if (nBreak == std::string::npos || nBreak <= strIndent.size())
                break;
            strOut += strLine.substr(0, nBreak) + "\n";
            strLine = strIndent + strLine.substr(nBreak + 1);
        }
        strOut += strLine + "\n";
    }
    return strOut;
}

// Each option becomes a .TP paragraph: the line after .TP is its heading, the filled description
// its body. Serves the program's own options and those of each subcommand.
void WriteOptions(std::ostream& out, const CLI::App& app)
{
    for (const CLI::Option* pOption : app.get_options()) {
        // CLI11 hides an option from its help by an empty group; it stays out of the page too.
        if (pOption->get_group().empty())
            continue;
        // Asks for all names, joined by commas, as in "-h,--help"; an option with only a
        // positional name gives that one.
        std::string strName = pOption->get_name(false, true);
        out << ".TP\n.B " << Roff(strName);
        if (!pOption->get_type_name().empty() && !pOption->get_positional())
            out << " " << pOption->get_type_name();
        out << "\n" << Filled(pOption->get_description()) << "\n";
    }
}

// An option's names, as a completion offers them.
std::string Names(const CLI::Option* pOption)
{
    // "-h,--help" becomes "-h --help "; the blank at the end lets the callers string the results
    // together.
    std::string str = pOption->get_name(false, true);
    std::replace(str.begin(), str.end(), ',', ' ');
    return str + " ";
}

} // namespace

void WriteManualPage(std::ostream& out, const CLI::App& app, const char* pszUsage)
{
    // The synopsis is wrapped before it is escaped, so its 78 columns are those the reader sees,
    // and .nf keeps roff from joining its lines again.
    out << ".TH SIGHTLINES\\-HOST 1 " << SIGHTLINES_DATE << " \"sightlines-host " << SIGHTLINES_VERSION
        << "\" \"User Commands\"\n"
        << ".SH NAME\nsightlines\\-host \\- run the Sightlines plug\\-in on game data, as its host would\n"
        << ".SH SYNOPSIS\n.nf\n" << Roff(Synopsis(pszUsage)) << ".fi\n"
        << ".SH DESCRIPTION\n"
        << Filled("The stand-in host of the Sightlines plug-in: it loads the module, answers its requests from "
                  "JSON game files, keeps its settings and shows the race table, narrowed to the races the "
                  "player has met.")
        << "\n"
        << ".SH OPTIONS\n";
    WriteOptions(out, app);
    // The empty filter asks CLI11 for every subcommand defined; a call without an argument would
    // give only those parsed from the command line.
    for (const CLI::App* pSub : app.get_subcommands({})) {
        out << ".SS " << pSub->get_name() << "\n" << Filled(pSub->get_description()) << "\n";
        WriteOptions(out, *pSub);
    }
    out << ".SH COMMANDS\nAt the prompt, in a script or on standard input:\n";
    for (const auto& command : CSession::CommandHelp())
        out << ".TP\n.B " << Roff(command.first) << "\n" << Filled(command.second) << "\n";
    // Text passed to Filled must hold plain hyphens, while the literals written directly carry
    // their own \-. An escaped "plug\-in" given to Filled would be escaped again and print its
    // backslash.
    out << ".PP\n"
        << Filled("The prompt, line editing and completion come when standard input is a terminal; where "
                  "standard output goes to a file or a pipe, the prompt and the line typed are shown on "
                  "standard error. Ctrl-C at the prompt abandons the line; while a command runs, it stops "
                  "the command and gives the prompt back.")
        << "\n"
        << ".SH ENVIRONMENT\n"
        << ".TP\n.B XDG_DATA_HOME\nWhere the default home is, when it is an absolute path.\n"
        << ".TP\n.B XDG_STATE_HOME\nWhere the history of typed commands is kept, when it is an absolute\npath.\n"
        << ".TP\n.B HOME\nWhere the home and the history are kept otherwise.\n"
        << ".TP\n.BR LANG ,\\ LC_ALL ,\\ LC_CTYPE\nThe terminal's encoding: typed text is read in it.\n"
        << ".SH FILES\n"
        << ".TP\n.I $XDG_DATA_HOME/sightlines\\-host\n"
           "The home, when XDG_DATA_HOME is an absolute path; else\n"
           ".IR ~/.local/share/sightlines\\-host .\nThe host works in it, and allows one host per home.\n"
        << ".TP\n.I PLUGINS/Sightlines.ini\nIn the home: the race file, the races met per game, in Windows\\-1251.\n"
           "Each save keeps the file it replaced as\n.IR Sightlines.ini.bak .\n"
        << ".TP\n.I settings.json\nIn the home: the host's settings, the plug\\-in's options among them.\n"
        << ".TP\n.I $XDG_STATE_HOME/sightlines\\-host/history\nThe commands typed at the prompt; else\n"
           ".IR ~/.local/state/sightlines\\-host/history .\n"
        << ".TP\n.I " << Roff(SIGHTLINES_DATA_DIR) << "/sample\\-game.json\nThe sample game, as the demo plays it.\n"
        << ".TP\n.I " << Roff(SIGHTLINES_DATA_DIR) << "/game\\-files.md\nThe game file format.\n"
        << ".SH EXIT STATUS\n"
        << ".TP\n0\nThe session ended well.\n"
        << ".TP\n1\n"
        << Filled("A command of a script or a pipe failed, the race file or the settings were not written, "
                  "or the output or the input could not be written or read.")
        << "\n"
        << ".TP\n2\nThe host could not start.\n"
        << ".TP\n128 + n\nThe session was ended by signal n; the race file and settings were written.\n"
        << ".SH EXAMPLES\n"
        << "A short session on the sample game, in a fresh home kept afterwards:\n"
        << ".PP\n.RS\n.B sightlines\\-host demo \\-\\-keep\\-home\n.RE\n"
        << ".PP\nPlaying the sample game, at the prompt:\n"
        << ".PP\n.RS\n.B sightlines\\-host play " << Roff(SIGHTLINES_DATA_DIR) << "/sample\\-game.json\n.RE\n"
        << ".PP\nA script of commands, stopping at the first that fails:\n"
        << ".PP\n.RS\n.B sightlines\\-host play game.json \\-\\-script commands.txt \\-\\-bail\n.RE\n"
        << ".SH SEE ALSO\n"
        << ".BR bash (1),\n.BR editline (7)\n";
}

void WriteBashCompletion(std::ostream& out, const CLI::App& app)
{
    std::ostringstream options, subcommands, playOptions, demoOptions;
    // An option with a positional name is left out: compgen is given the option words to type.
    for (const CLI::Option* pOption : app.get_options())
        if (!pOption->get_group().empty() && !pOption->get_positional())
            options << Names(pOption);
    for (const CLI::App* pSub : app.get_subcommands({})) {
        subcommands << pSub->get_name() << " ";
        // Whatever is not play lands in the demo list. A further subcommand needs a list of its
        // own here and its name in both case statements of the script.
        std::ostringstream& subOptions = pSub->get_name() == "play" ? playOptions : demoOptions;
        for (const CLI::Option* pOption : pSub->get_options())
            if (!pOption->get_group().empty() && !pOption->get_positional())
                subOptions << Names(pOption);
    }
    // Bash may part --home=/tmp into --home, = and /tmp, so prev is then taken from two words
    // back; right after the sign, cur is emptied instead. Left whole, the word is split at its
    // first sign, prev before cur, since both are read from the old cur. The path helper adds to
    // COMPREPLY, which is why play can offer .json files and then folders, and why the list is
    // emptied first.
    out << "# bash completion for sightlines-host\n"
        << "_sightlines_host_paths()\n{\n"
        << "    # One name a line: a name with blanks stays whole; bash quotes it and ends a folder with /.\n"
        << "    local IFS=$'\\n'\n"
        << "    compopt -o filenames 2> /dev/null\n"
        << "    COMPREPLY+=($(compgen \"$@\"))\n"
        << "}\n"
        << "_sightlines_host()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} word sub=\n"
        << "    COMPREPLY=()\n"
        << "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        << "        case $word in demo|play) sub=$word ;; esac\n"
        << "    done\n"
        << "    # --home=DIR: bash parts the words at the sign, or leaves them whole.\n"
        << "    if [[ $cur == = ]]; then cur=\n"
        << "    elif [[ $prev == = ]]; then prev=${COMP_WORDS[COMP_CWORD-2]}\n"
        << "    elif [[ $cur == --*=* ]]; then prev=${cur%%=*} cur=${cur#*=}\n"
        << "    fi\n"
        << "    case $prev in\n"
        << "        --home) _sightlines_host_paths -d -- \"$cur\"; return ;;\n"
        << "        --plugin|--script) _sightlines_host_paths -f -- \"$cur\"; return ;;\n"
        << "    esac\n"
        << "    case $sub in\n"
        << "        play)\n"
        << "            if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"" << playOptions.str() << "\" -- \"$cur\"))\n"
        << "            else _sightlines_host_paths -f -X '!*.json' -- \"$cur\"; _sightlines_host_paths -d -- \"$cur\"; fi ;;\n"
        << "        demo) COMPREPLY=($(compgen -W \"" << demoOptions.str() << "\" -- \"$cur\")) ;;\n"
        << "        *) COMPREPLY=($(compgen -W \"" << options.str() << subcommands.str() << "\" -- \"$cur\")) ;;\n"
        << "    esac\n"
        << "}\n"
        << "complete -F _sightlines_host sightlines-host\n";
}
