/*
 * Splits a command line into words by shell-like quoting, and quotes a word so that it splits back
 * unchanged. One scanner serves two callers: the one for whole lines rejects an open quote, the
 * one for partial lines accepts it and tells where the last word starts.
 */
#include "CommandLine.h"

namespace {

// The scanner's state where the line ended. A word still being read is in strWord, not in words,
// and chQuote is nonzero while a quote is open.
struct SSplit
{
    std::vector<std::string> words;
    std::string strWord;
    bool bInWord = false;
    size_t nWordStart = 0;
    char chQuote = 0;
};

SSplit Split(const std::string& strLine)
{
    SSplit split;
    for (size_t i = 0; i < strLine.size(); ++i) {
        char ch = strLine[i];
        if (split.chQuote == '\'') {
            if (ch == '\'')
                split.chQuote = 0;
            else
                split.strWord += ch;
            continue;
        }
        if (split.chQuote == '"') {
            // Within double quotes a backslash escapes only a quote or another backslash; before
            // anything else it stays as text.
            if (ch == '"')
                split.chQuote = 0;
            else if (ch == '\\' && i + 1 < strLine.size() && (strLine[i + 1] == '"' || strLine[i + 1] == '\\'))
                split.strWord += strLine[++i];
            else
                split.strWord += ch;
            continue;
        }
        if (ch == ' ' || ch == '\t') {
            // Asks the flag, not the text, so '' counts as an empty word.
            if (split.bInWord)
                split.words.push_back(split.strWord);
            split.strWord.clear();
            split.bInWord = false;
            continue;
        }
        if (!split.bInWord) {
            // Starts a comment only where a word would begin: "a #b" gives "a", but "a#b" is one
            // word.
            if (ch == '#')
                break;
            split.bInWord = true;
            split.nWordStart = i;
        }
        if (ch == '\'' || ch == '"')
            split.chQuote = ch;
        else if (ch == '\\' && i + 1 < strLine.size())
            split.strWord += strLine[++i];
        else
            split.strWord += ch;
    }
    return split;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& strLine)
{
    SSplit split = Split(strLine);
    if (split.chQuote)
        throw CCommandLineError("a quote is not closed");
    if (split.bInWord)
        split.words.push_back(split.strWord);
    return split.words;
}

SPartialLine SplitPartialLine(const std::string& strLine)
{
    SSplit split = Split(strLine);
    SPartialLine partial;
    partial.words = split.words;
    partial.strCurrent = split.bInWord ? split.strWord : std::string();
    // For "open ga" the current word is "ga" from 5; after a trailing space it is empty and starts
    // at the line's end.
    partial.nCurrentStart = split.bInWord ? split.nWordStart : strLine.size();
    return partial;
}

// An empty word becomes "", as it would otherwise vanish; a"b becomes "a\"b".
std::string QuoteWord(const std::string& strWord)
{
    if (!strWord.empty() && strWord.find_first_of(" \t'\"\\#") == std::string::npos)
        return strWord;
    std::string str = "\"";
    for (char ch : strWord) {
        if (ch == '"' || ch == '\\')
            str += '\\';
        str += ch;
    }
    return str + "\"";
}
