/*
 * Writes the host's manual page in roff and its bash completion script. Both take option names
 * from the CLI::App that parses the command line, and leave out options whose group is empty. The
 * page's command list comes from CSession::CommandHelp. The file list, the exit codes and the
 * choices offered after --home, --plugin and --script are fixed text, to be kept in step by hand.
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
    // A bare dash may be set as a hyphen, which a shell does not take for a minus: "--home"
    // becomes "\-\-home".
    std::string strOut;
    for (char ch : str) {
        if (ch == '\\')
            strOut += "\\\\";
        else if (ch == '-')
            strOut += "\\-";
        else
            strOut += ch;
    }
    // Roff reads a line that opens with either character as a request; the zero-width \& in front
    // makes it text.
    if (!strOut.empty() && (strOut[0] == '.' || strOut[0] == '\''))
        strOut.insert(0, "\\&");
    return strOut;
}

// The usage lines without their "usage:" and the indent that lines them up under it.
std::string Synopsis(const char* pszUsage)
{
    std::istringstream lines(pszUsage);
    std::string strLine, strOut;
    while (std::getline(lines, strLine)) {
        // "usage: sightlines-host demo" gives "sightlines-host demo"; a line without the program
        // name is kept whole, indent included.
        size_t nStart = strLine.find("sightlines-host");
        strOut += (nStart == std::string::npos ? strLine : strLine.substr(nStart)) + "\n";
    }
    return strOut;
}

void WriteOptions(std::ostream& out, const CLI::App& app)
{
    for (const CLI::Option* pOption : app.get_options()) {
        // An empty group is how CLI11 hides an option from its own help.
        if (pOption->get_group().empty())
            continue;
        // All the names, joined by commas; an option without flags gives its positional name.
        std::string strName = pOption->get_name(false, true);
        out << ".TP\n.B " << Roff(strName);
        // A type size of 0 marks a flag, which has no value to show.
        if (pOption->get_type_size() != 0 && !pOption->get_positional())
            out << " " << pOption->get_type_name();
        out << "\n" << Roff(pOption->get_description()) << "\n";
    }
}

// An option's names, as a completion offers them.
std::string Names(const CLI::Option* pOption)
{
    std::string str = pOption->get_name(false, true);
    // "-h,--help" becomes "-h --help "; the closing blank lets callers join the lists end to end.
    std::replace(str.begin(), str.end(), ',', ' ');
    return str + " ";
}

} // namespace

void WriteManualPage(std::ostream& out, const CLI::App& app, const char* pszUsage)
{
    // Between .nf and .fi the usage lines keep their breaks; otherwise roff would fill them into
    // one paragraph.
    out << ".TH SIGHTLINES\\-HOST 1 \"\" \"sightlines-host " << SIGHTLINES_VERSION << "\" \"User Commands\"\n"
        << ".SH NAME\nsightlines\\-host \\- " << Roff(app.get_description()) << "\n"
        << ".SH SYNOPSIS\n.nf\n" << Roff(Synopsis(pszUsage)) << ".fi\n"
        << ".SH DESCRIPTION\n"
        << "The stand\\-in host of the Sightlines plug\\-in: it loads the module, answers its requests "
           "from JSON game files, keeps its settings and shows the race table, narrowed to the races "
           "the player has met.\n"
        << ".SH OPTIONS\n";
    WriteOptions(out, app);
    // The empty filter yields every subcommand defined; without an argument CLI11 returns only
    // those parsed from the command line.
    for (const CLI::App* pSub : app.get_subcommands({})) {
        out << ".SS " << pSub->get_name() << "\n" << Roff(pSub->get_description()) << "\n";
        WriteOptions(out, *pSub);
    }
    out << ".SH COMMANDS\nAt the prompt, in a script or on standard input:\n";
    for (const auto& command : CSession::CommandHelp())
        out << ".TP\n.B " << Roff(command.first) << "\n" << Roff(command.second) << "\n";
    out << ".SH FILES\n"
        << ".TP\n.I $XDG_DATA_HOME/sightlines\\-host\n"
           "The home, when XDG_DATA_HOME is an absolute path; else\n"
           ".IR ~/.local/share/sightlines\\-host .\nThe host works in it, and allows one host per home.\n"
        << ".TP\n.I HOME/PLUGINS/Sightlines.ini\nThe race file: the races met per game, in Windows\\-1251. "
           "Each save keeps the file it replaced as\n.IR Sightlines.ini.bak .\n"
        << ".TP\n.I HOME/settings.json\nThe host's settings, the plug\\-in's options among them.\n"
        << ".SH EXIT STATUS\n"
        << ".TP\n0\nThe session ended well.\n"
        << ".TP\n1\nA command of a script or a pipe failed, or the race file was not written.\n"
        << ".TP\n2\nThe host could not start.\n"
        << ".TP\n128 + n\nThe session was ended by signal n; the race file and settings were written.\n";
}

void WriteBashCompletion(std::ostream& out, const CLI::App& app)
{
    std::ostringstream options, subcommands, commands;
    for (const CLI::Option* pOption : app.get_options())
        if (!pOption->get_group().empty() && !pOption->get_positional())
            options << Names(pOption);
    std::ostringstream playOptions;
    for (const CLI::App* pSub : app.get_subcommands({})) {
        subcommands << pSub->get_name() << " ";
        // Only play has a list of its own options, as its branch in the script is the only one to
        // offer them.
        if (pSub->get_name() == "play")
            for (const CLI::Option* pOption : pSub->get_options())
                if (!pOption->get_group().empty() && !pOption->get_positional())
                    playOptions << Names(pOption);
    }
    // In the script, the words before the cursor settle sub, and prev is tested ahead of it: after
    // "play --home" folders are offered, not game files. Within play, a word that starts with a
    // dash gets the options; any other gets folders and *.json files, as -X '!*.json' drops the
    // names that do not match. With no subcommand yet, the app's own options and the subcommand
    // names are offered.
    out << "# bash completion for sightlines-host\n"
        << "_sightlines_host()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} word sub=\n"
        << "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        << "        case $word in demo|play) sub=$word ;; esac\n"
        << "    done\n"
        << "    case $prev in\n"
        << "        --home) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        << "        --plugin|--script) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
        << "    esac\n"
        << "    case $sub in\n"
        << "        play)\n"
        << "            if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"" << playOptions.str() << "\" -- \"$cur\"));\n"
        << "            else COMPREPLY=($(compgen -f -X '!*.json' -- \"$cur\") $(compgen -d -- \"$cur\")); fi ;;\n"
        << "        demo) COMPREPLY=() ;;\n"
        << "        *) COMPREPLY=($(compgen -W \"" << options.str() << subcommands.str() << "\" -- \"$cur\")) ;;\n"
        << "    esac\n"
        << "}\n"
        << "complete -F _sightlines_host sightlines-host\n";
}
