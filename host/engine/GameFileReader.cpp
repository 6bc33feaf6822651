// Game files, read as they are parsed: each planet, race, turn and game goes into the game data as
// soon as it is complete and is dropped from the document, so that memory holds the file's text and
// the game data, never a whole document beside them. Nothing stays in a long list of the document
// either: the parser looks through a list each time an object in it ends.
#include "GameData.h"

#include "CodePage.h"
#include "InputFile.h"
#include "NameMatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <unordered_set>

using nlohmann::json;

namespace {

// A problem found in a file, and where: the byte it points at.
class CProblem : public CGameDataError
{
public:
    CProblem(size_t nAt, const std::string& strText) : CGameDataError(strText), m_nAt(nAt) {}
    size_t m_nAt;
};

// A place in a file, as a JSON pointer and the byte it begins at, for messages. The places of an
// object's keys are known while the object is read.
class CPlace
{
public:
    typedef std::unordered_map<std::string, size_t> Keys;

    CPlace(std::string strPointer, size_t nAt, const Keys* pKeys = nullptr)
        : m_strPointer(std::move(strPointer)), m_nAt(nAt), m_pKeys(pKeys)
    {
    }
    CPlace operator/(const std::string& strKey) const
    {
        auto it = m_pKeys ? m_pKeys->find(strKey) : Keys::const_iterator();
        return CPlace(m_strPointer + "/" + strKey, m_pKeys && it != m_pKeys->end() ? it->second : m_nAt);
    }
    CPlace operator/(size_t nIndex) const { return CPlace(m_strPointer + "/" + std::to_string(nIndex), m_nAt); }
    size_t At() const { return m_nAt; }
    // The same place, pointing at another byte.
    CPlace Pointing(size_t nAt) const { return CPlace(m_strPointer, nAt); }
    [[noreturn]] void Fail(const std::string& strProblem) const
    {
        throw CProblem(m_nAt, (m_strPointer.empty() ? "/" : m_strPointer) + ": " + strProblem);
    }

private:
    std::string m_strPointer;
    size_t m_nAt;
    const Keys* m_pKeys;
};

const json& Array(const json& value, const CPlace& place)
{
    if (!value.is_array())
        place.Fail("expected an array");
    return value;
}

// A name as the plug-in will see it.
std::string Text(const json& value, const CPlace& place, bool bMayBeEmpty)
{
    if (!value.is_string())
        place.Fail("expected a string");
    std::string str = value.get<std::string>();
    if (str.empty() && !bMayBeEmpty)
        place.Fail("must not be empty");
    if (str.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        place.Fail("must not hold a line break or a NUL");
    try {
        return ToCp1251(str);
    } catch (const CCodePageError& error) {
        place.Fail(error.what());
    }
}

// A game's or a race's name, which the race file keeps: it would drop a trailing blank, lose a
// blank name, and read a race beginning with a sign as a game.
std::string KeptName(const json& value, const CPlace& place, bool bRace)
{
    std::string str = Text(value, place, false);
    if (str.find_first_not_of(" \t\v\f") == std::string::npos)
        place.Fail("holds only blanks, which the race file cannot keep");
    if (std::string(" \t\v\f").find(str.back()) != std::string::npos)
        place.Fail("ends in a blank, which the race file would drop");
    if (bRace && (str[0] == '+' || str[0] == '-'))
        place.Fail("begins with \"" + str.substr(0, 1) + "\", which the race file would read as a game");
    return str;
}

uint64_t Number(const json& value, const CPlace& place, uint64_t nMin, uint64_t nMax)
{
    bool bWhole = value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
    if (!bWhole || value.get<uint64_t>() < nMin || value.get<uint64_t>() > nMax)
        place.Fail("expected a whole number from " + std::to_string(nMin) + " to " + std::to_string(nMax));
    return value.get<uint64_t>();
}

uint64_t OptionalNumber(const json& object, const char* pszKey, const CPlace& place)
{
    return object.contains(pszKey) ? Number(object[pszKey], place / pszKey, 0, UINT64_MAX) : 0;
}


std::string LineAndColumn(const std::string& strText, size_t nByte)
{
    size_t nLine = 1, nColumn = 1;
    for (size_t i = 0; i + 1 < nByte && i < strText.size(); ++i) {
        if (strText[i] == '\n') {
            ++nLine;
            nColumn = 1;
        } else {
            ++nColumn;
        }
    }
    return std::to_string(nLine) + ":" + std::to_string(nColumn);
}

// Where the parser is: per open object or array, its name in its parent and, for an array, how many
// elements it has had.
struct SFrame
{
    bool bArray = false;
    std::string strName;
    size_t nElements = 0;
    size_t nStart = 0;
    std::string strKey; // the key whose value comes next, in an object
    CPlace::Keys keys;  // where each key stands
};

// A planet or a turn's race, checked against the game's races once the game is complete (its races
// may follow its turns in the file).
struct SPending
{
    size_t nTurn;
    size_t nItem;
    bool bPlanet;
    std::string strName; // Windows-1251
    std::string strShown; // as the file has it
    size_t nAt;
};

class CGameFileReader
{
public:
    // pnRead: how many bytes of strText the parser has taken, kept up to date as it reads.
    CGameFileReader(const std::string& strName, const std::string& strText, const size_t* pnRead, SGameData& data)
        : m_strName(strName), m_strText(strText), m_pnRead(pnRead), m_data(data)
    {
    }

    bool OnEvent(int nDepth, json::parse_event_t event, json& parsed);
    // Every content problem found, one per line in file order, as many as are worth reading.
    std::string Problems() const;
    bool HasProblems() const { return !m_problems.empty(); }

private:
    // At most this many problems are told; the count says how many more there were.
    static const size_t PROBLEMS_TOLD = 20;

    void Record(const CProblem& problem);
    // Runs a part of the reading; a problem it finds is recorded and the reading goes on. False
    // when there was one.
    template <typename Fn>
    bool Checked(Fn fn);
    // Every missing key and every unknown one of an object; false when it is none, or lacks one.
    bool CheckKeys(const json& value, const CPlace& place, std::initializer_list<const char*> required,
                   std::initializer_list<const char*> optional);
    CPlace Place(size_t nDepth) const;
    // The names of the open containers from the root, as in "games/0/turns/3".
    bool At(std::initializer_list<const char*> pattern) const;
    // Where the key just read begins: the parser has read past its closing quote.
    size_t KeyStart() const;
    size_t ValueStart() const;
    void CheckLater(bool bPlanet, const std::string& strName, const std::string& strShown, size_t nAt);
    void EndRoot(json& value);
    void EndPlanet(json& value);
    void EndTurnRace(json& value);
    void EndGameRace(json& value);
    void EndTurn(json& value);
    void EndGame(json& value);

    const std::string& m_strName;
    const std::string& m_strText;
    const size_t* m_pnRead;
    SGameData& m_data;
    std::vector<SFrame> m_frames;
    SGame m_game;
    STurn m_turn;
    std::unordered_set<uint32_t> m_turnNumbers;
    std::vector<SPending> m_pending;
    std::vector<std::pair<size_t, std::string>> m_problems;
};

void CGameFileReader::Record(const CProblem& problem)
{
    m_problems.emplace_back(problem.m_nAt, problem.what());
}

std::string CGameFileReader::Problems() const
{
    std::vector<std::pair<size_t, std::string>> problems = m_problems;
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string str;
    for (size_t i = 0; i < problems.size() && i < PROBLEMS_TOLD; ++i)
        str += (str.empty() ? "" : "\n") + m_strName + ":" + LineAndColumn(m_strText, problems[i].first + 1) + ": " +
               problems[i].second;
    if (problems.size() > PROBLEMS_TOLD) {
        size_t nMore = problems.size() - PROBLEMS_TOLD;
        str += "\n" + m_strName + ": " + std::to_string(nMore) + (nMore == 1 ? " more problem" : " more problems");
    }
    return str;
}

template <typename Fn>
bool CGameFileReader::Checked(Fn fn)
{
    try {
        fn();
        return true;
    } catch (const CProblem& problem) {
        Record(problem);
        return false;
    }
}

bool CGameFileReader::CheckKeys(const json& value, const CPlace& place, std::initializer_list<const char*> required,
                                std::initializer_list<const char*> optional)
{
    if (!value.is_object())
        return Checked([&] { place.Fail("expected an object"); });
    bool bComplete = true;
    for (const char* pszKey : required) {
        if (!value.contains(pszKey))
            bComplete = Checked([&] { place.Fail(std::string("\"") + pszKey + "\" is missing"); }) && bComplete;
    }
    std::vector<std::string> known(required.begin(), required.end());
    known.insert(known.end(), optional.begin(), optional.end());
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end())
            continue;
        std::string strMatch, strHint;
        if (MatchName(it.key(), known, false, strMatch, strHint))
            strHint = " (did you mean \"" + strMatch + "\"?)";
        Checked([&] { (place / it.key()).Fail("unknown key \"" + it.key() + "\"" + strHint); });
    }
    return bComplete;
}

CPlace CGameFileReader::Place(size_t nDepth) const
{
    std::string strPointer;
    for (size_t i = 1; i < nDepth && i < m_frames.size(); ++i)
        strPointer += "/" + m_frames[i].strName;
    const SFrame& frame = m_frames[std::min(nDepth, m_frames.size()) - 1];
    return CPlace(strPointer, frame.nStart, &frame.keys);
}

size_t CGameFileReader::KeyStart() const
{
    size_t nEnd = std::min(*m_pnRead, m_strText.size());
    size_t nClose = nEnd ? m_strText.rfind('"', nEnd - 1) : std::string::npos;
    if (nClose == std::string::npos || nClose == 0)
        return nEnd;
    size_t nOpen = nClose;
    do
        nOpen = m_strText.rfind('"', nOpen - 1);
    while (nOpen != std::string::npos && nOpen > 0 && m_strText[nOpen - 1] == '\\');
    return nOpen == std::string::npos ? nEnd : nOpen;
}

// Where the value just read begins: the parser has read at most one character past a number.
size_t CGameFileReader::ValueStart() const
{
    size_t nEnd = std::min(*m_pnRead, m_strText.size());
    auto isToken = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-'; };
    if (nEnd > 0 && m_strText[nEnd - 1] != '"' && !isToken(m_strText[nEnd - 1]))
        --nEnd;
    if (nEnd > 0 && m_strText[nEnd - 1] == '"')
        return KeyStart();
    while (nEnd > 0 && isToken(m_strText[nEnd - 1]))
        --nEnd;
    return nEnd;
}

bool CGameFileReader::At(std::initializer_list<const char*> pattern) const
{
    if (m_frames.size() != pattern.size() + 1)
        return false;
    size_t i = 1;
    for (const char* psz : pattern) {
        if (*psz != '*' && m_frames[i].strName != psz)
            return false;
        ++i;
    }
    return true;
}

bool CGameFileReader::OnEvent(int, json::parse_event_t event, json& parsed)
{
    using event_t = json::parse_event_t;
    if (event == event_t::key) {
        SFrame& frame = m_frames.back();
        frame.strKey = parsed.get<std::string>();
        size_t nAt = KeyStart();
        if (!frame.keys.emplace(frame.strKey, nAt).second)
            Checked([&] { (Place(m_frames.size()) / frame.strKey).Pointing(nAt).Fail("the key is repeated"); });
        return true;
    }
    if (event == event_t::object_start || event == event_t::array_start || event == event_t::value) {
        std::string strName;
        if (!m_frames.empty()) {
            SFrame& parent = m_frames.back();
            strName = parent.bArray ? std::to_string(parent.nElements++) : parent.strKey;
        }
        if (event == event_t::value) {
            // A file that is a number or a text, not the object of games.
            if (m_frames.empty()) {
                Checked([&] { CPlace("", ValueStart()).Fail("expected an object"); });
                return true;
            }
            // An element of a list of objects that is not one, placed where it stands.
            if ((At({"games"}) || At({"games", "*", "races"}) || At({"games", "*", "turns"}) ||
                 At({"games", "*", "turns", "*", "planets"}) || At({"games", "*", "turns", "*", "races"})) &&
                m_frames.back().bArray)
                Checked([&] { (Place(m_frames.size()) / strName).Pointing(ValueStart()).Fail("expected an object"); });
            return true;
        }
        SFrame frame;
        frame.bArray = event == event_t::array_start;
        frame.strName = strName;
        frame.nStart = *m_pnRead ? *m_pnRead - 1 : 0;
        m_frames.push_back(std::move(frame));
        return true;
    }
    // The end of an object or an array: the frame still names it.
    bool bKeep = true;
    if (event == event_t::array_end) {
        if (m_frames.size() == 1 || At({"games", "*"}) || At({"games", "*", "races", "*"}) || At({"games", "*", "turns", "*"}) ||
            At({"games", "*", "turns", "*", "planets", "*"}) || At({"games", "*", "turns", "*", "races", "*"}))
            Checked([&] { Place(m_frames.size()).Fail("expected an object"); });
    } else if (At({"games", "*", "turns", "*", "planets", "*"})) {
        Checked([&] { EndPlanet(parsed); });
        bKeep = false;
    } else if (At({"games", "*", "turns", "*", "races", "*"})) {
        Checked([&] { EndTurnRace(parsed); });
        bKeep = false;
    } else if (At({"games", "*", "races", "*"})) {
        Checked([&] { EndGameRace(parsed); });
        bKeep = false;
    } else if (At({"games", "*", "turns", "*"})) {
        Checked([&] { EndTurn(parsed); });
        m_turn = STurn();
        bKeep = false;
    } else if (At({"games", "*"})) {
        Checked([&] { EndGame(parsed); });
        m_game = SGame();
        m_turnNumbers.clear();
        m_pending.clear();
        bKeep = false;
    } else if (m_frames.size() == 1) {
        Checked([&] { EndRoot(parsed); });
    }
    m_frames.pop_back();
    return bKeep;
}

void CGameFileReader::EndRoot(json& value)
{
    CPlace place = Place(1);
    if (CheckKeys(value, place, {"games"}, {}))
        Array(value["games"], place / "games");
}

void CGameFileReader::EndPlanet(json& value)
{
    CPlace at = Place(m_frames.size());
    if (!CheckKeys(value, at, {"id", "owner"}, {}))
        return;
    SPlanet planet;
    bool bRead = Checked([&] { planet.strId = Text(value["id"], at / "id", false); });
    bRead = Checked([&] { planet.strOwner = Text(value["owner"], at / "owner", true); }) && bRead;
    if (!bRead)
        return;
    if (!planet.strOwner.empty())
        CheckLater(true, planet.strOwner, value["owner"].get<std::string>(), (at / "owner").At());
    if (!m_turn.AddPlanet(std::move(planet)))
        (at / "id").Fail("planet \"" + value["id"].get<std::string>() + "\" is listed twice");
}

// A race named in the turn being read, to be found among the game's races once the game is read.
void CGameFileReader::CheckLater(bool bPlanet, const std::string& strName, const std::string& strShown, size_t nAt)
{
    // The frames are the root, "games", the game, "turns", the turn, its list and the item.
    m_pending.push_back(
        {std::stoul(m_frames[4].strName), std::stoul(m_frames[6].strName), bPlanet, strName, strShown, nAt});
}

void CGameFileReader::EndTurnRace(json& race)
{
    CPlace at = Place(m_frames.size());
    bool bRead = CheckKeys(race, at, {"name", "relation", "shipTypes"}, {"ships", "tech", "population", "score"});
    if (!race.is_object())
        return;
    SRaceState state;
    if (race.contains("name"))
        bRead = Checked([&] { state.strName = Text(race["name"], at / "name", false); }) && bRead;
    if (race.contains("relation"))
        bRead = Checked([&] { state.strRelation = Text(race["relation"], at / "relation", true); }) && bRead;
    if (race.contains("shipTypes"))
        bRead = Checked([&] {
                    state.nShipTypes = static_cast<uint32_t>(Number(race["shipTypes"], at / "shipTypes", 0, UINT32_MAX));
                }) && bRead;
    bRead = Checked([&] { state.nShips = OptionalNumber(race, "ships", at); }) && bRead;
    bRead = Checked([&] { state.nTech = OptionalNumber(race, "tech", at); }) && bRead;
    bRead = Checked([&] { state.nPopulation = OptionalNumber(race, "population", at); }) && bRead;
    bRead = Checked([&] { state.nScore = OptionalNumber(race, "score", at); }) && bRead;
    if (!bRead)
        return;
    CheckLater(false, state.strName, race["name"].get<std::string>(), (at / "name").At());
    if (!m_turn.AddRace(std::move(state)))
        (at / "name").Fail("\"" + race["name"].get<std::string>() + "\" is listed twice");
}

void CGameFileReader::EndGameRace(json& value)
{
    CPlace at = Place(m_frames.size());
    bool bRead = CheckKeys(value, at, {"name"}, {"player"});
    if (!value.is_object())
        return;
    SRace race;
    if (value.contains("name"))
        bRead = Checked([&] { race.strName = KeptName(value["name"], at / "name", true); }) && bRead;
    if (value.contains("player"))
        bRead = Checked([&] { race.strPlayer = Text(value["player"], at / "player", true); }) && bRead;
    if (bRead && !m_game.AddRace(std::move(race)))
        (at / "name").Fail("race \"" + value["name"].get<std::string>() + "\" is listed twice");
}

void CGameFileReader::EndTurn(json& value)
{
    CPlace place = Place(m_frames.size());
    bool bRead = CheckKeys(value, place, {"number", "planets", "races"}, {"inMemory"});
    if (!value.is_object())
        return;
    for (const char* pszList : {"planets", "races"}) {
        if (value.contains(pszList))
            bRead = Checked([&] { Array(value[pszList], place / pszList); }) && bRead;
    }
    // 4294967295 stands for no particular turn.
    if (value.contains("number"))
        bRead = Checked([&] {
                    m_turn.nNumber = static_cast<uint32_t>(Number(value["number"], place / "number", 1, 4294967294u));
                }) && bRead;
    if (value.contains("inMemory"))
        bRead = Checked([&] {
                    if (!value["inMemory"].is_boolean())
                        (place / "inMemory").Fail("expected true or false");
                    m_turn.bInMemory = value["inMemory"].get<bool>();
                }) && bRead;
    if (!bRead)
        return;
    if (!m_turnNumbers.insert(m_turn.nNumber).second)
        (place / "number").Fail("turn " + std::to_string(m_turn.nNumber) + " is listed twice");
    m_game.turns.push_back(std::move(m_turn));
}

void CGameFileReader::EndGame(json& value)
{
    CPlace place = Place(m_frames.size());
    bool bRead = CheckKeys(value, place, {"name", "races", "turns"}, {});
    if (!value.is_object())
        return;
    if (value.contains("name"))
        bRead = Checked([&] { m_game.strName = KeptName(value["name"], place / "name", false); }) && bRead;
    for (const char* pszList : {"races", "turns"}) {
        if (value.contains(pszList))
            bRead = Checked([&] { Array(value[pszList], place / pszList); }) && bRead;
    }
    for (const SPending& pending : m_pending) {
        if (m_game.FindRace(pending.strName))
            continue;
        CPlace at = (place / "turns" / pending.nTurn / (pending.bPlanet ? "planets" : "races") / pending.nItem /
                     (pending.bPlanet ? "owner" : "name"))
                        .Pointing(pending.nAt);
        Checked([&] { at.Fail("\"" + pending.strShown + "\" is not a race of the game"); });
    }
    if (!bRead)
        return;
    std::sort(m_game.turns.begin(), m_game.turns.end(),
              [](const STurn& a, const STurn& b) { return a.nNumber < b.nNumber; });
    std::string strShown = value["name"].get<std::string>();
    if (!m_data.AddGame(std::move(m_game)))
        (place / "name").Fail("game \"" + strShown + "\" is listed twice");
}

} // namespace

namespace {

// The text as the parser reads it, counting the bytes it has taken: where a key or an object
// stands, for messages.
class CCountingReader
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CCountingReader(const char* p, size_t* pnRead) : m_p(p), m_pnRead(pnRead) {}
    reference operator*() const { return *m_p; }
    CCountingReader& operator++()
    {
        ++m_p;
        ++*m_pnRead;
        return *this;
    }
    bool operator==(const CCountingReader& other) const { return m_p == other.m_p; }
    bool operator!=(const CCountingReader& other) const { return m_p != other.m_p; }

private:
    const char* m_p;
    size_t* m_pnRead;
};

} // namespace

void ParseGameFile(const std::string& strName, const std::string& strText, SGameData& data,
                   const std::function<bool()>& isStopping)
{
    size_t nRead = 0;
    CGameFileReader reader(strName, strText, &nRead, data);
    unsigned nEvents = 0;
    json document;
    try {
        // JSON with comments, as the format is documented. What is left of the document, the root
        // and its empty lists, goes with it.
        document = json::parse(
            CCountingReader(strText.data(), &nRead), CCountingReader(strText.data() + strText.size(), &nRead),
            [&](int nDepth, json::parse_event_t event, json& parsed) {
                // Asked now and then: a large file takes seconds.
                if (isStopping && ++nEvents % 4096 == 0 && isStopping())
                    throw CLoadStopped();
                return reader.OnEvent(nDepth, event, parsed);
            },
            true, true);
    } catch (const json::parse_error& error) {
        std::string strWhat = error.what();
        // The library's own text after its place, which it gives as line and column.
        size_t nColumn = strWhat.find("column");
        size_t nAt = strWhat.find(": ", nColumn == std::string::npos ? 0 : nColumn);
        std::string strSyntax = strName + ":" + LineAndColumn(strText, error.byte) + ": " +
                                (nAt == std::string::npos ? strWhat : strWhat.substr(nAt + 2));
        // A list or an object closed right after a comma: the comma is what is wrong.
        size_t nBefore = error.byte >= 2 ? strText.find_last_not_of(" \t\r\n", error.byte - 2) : std::string::npos;
        char chHere = error.byte >= 1 && error.byte <= strText.size() ? strText[error.byte - 1] : '\0';
        if (nBefore != std::string::npos && strText[nBefore] == ',' && (chHere == ']' || chHere == '}'))
            strSyntax += " (a comma before it, at " + LineAndColumn(strText, nBefore + 1) + ", ends nothing: remove it)";
        throw CGameDataError(reader.HasProblems() ? reader.Problems() + "\n" + strSyntax : strSyntax);
    }
    if (reader.HasProblems())
        throw CGameDataError(reader.Problems());
}

SGameData LoadGameFiles(const std::vector<std::string>& paths, const std::function<bool()>& isStopping)
{
    SGameData data;
    for (const std::string& strPath : paths) {
        ParseGameFile(strPath, ReadInputFile(strPath), data, isStopping);
        if (isStopping && isStopping())
            throw CLoadStopped();
    }
    return data;
}
