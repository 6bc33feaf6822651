// Game files, read as they are parsed: each planet, race, turn and game goes into the game data as
// soon as it is complete and is dropped from the document, so that memory holds the file's text and
// the game data, never a whole document beside them. Nothing stays in a long list of the document
// either: the parser looks through a list each time an object in it ends.
#include "GameData.h"

#include "CodePage.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <unordered_set>

using nlohmann::json;

namespace {

// A place in a file, as a JSON pointer, for messages.
class CPlace
{
public:
    CPlace(const std::string& strFile, std::string strPointer = "") : m_strFile(strFile), m_strPointer(std::move(strPointer)) {}
    CPlace operator/(const std::string& strKey) const { return CPlace(m_strFile, m_strPointer + "/" + strKey); }
    CPlace operator/(size_t nIndex) const { return *this / std::to_string(nIndex); }
    [[noreturn]] void Fail(const std::string& strProblem) const
    {
        throw CGameDataError(m_strFile + ": " + (m_strPointer.empty() ? "/" : m_strPointer) + ": " + strProblem);
    }

private:
    const std::string& m_strFile;
    std::string m_strPointer;
};

const json& Object(const json& value, const CPlace& place, std::initializer_list<const char*> required,
                   std::initializer_list<const char*> optional)
{
    if (!value.is_object())
        place.Fail("expected an object");
    for (const char* pszKey : required)
        if (!value.contains(pszKey))
            place.Fail(std::string("\"") + pszKey + "\" is missing");
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto known = [&](std::initializer_list<const char*> keys) {
            return std::any_of(keys.begin(), keys.end(), [&](const char* psz) { return it.key() == psz; });
        };
        if (!known(required) && !known(optional))
            place.Fail("unknown key \"" + it.key() + "\"");
    }
    return value;
}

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


// Where the parser is: per open object or array, its name in its parent and, for an array, how many
// elements it has had.
struct SFrame
{
    bool bArray = false;
    std::string strName;
    size_t nElements = 0;
    std::string strKey; // the key whose value comes next, in an object
    std::unordered_set<std::string> keys;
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
};

class CGameFileReader
{
public:
    CGameFileReader(const std::string& strName, SGameData& data) : m_strName(strName), m_data(data) {}

    bool OnEvent(int nDepth, json::parse_event_t event, json& parsed);
    // Every content problem found, one per line, as many as are worth reading.
    std::string Problems() const;
    bool HasProblems() const { return m_nProblems > 0; }

private:
    // At most this many problems are told; the count says how many more there were.
    static const size_t PROBLEMS_TOLD = 20;

    void Record(const std::string& strProblem);
    template <typename Fn>
    void Checked(Fn fn);
    CPlace Place(size_t nDepth) const;
    // The names of the open containers from the root, as in "games/0/turns/3".
    bool At(std::initializer_list<const char*> pattern) const;
    void CheckLater(bool bPlanet, const std::string& strName, const std::string& strShown);
    void EndPlanet(json& value);
    void EndTurnRace(json& value);
    void EndGameRace(json& value);
    void EndTurn(json& value);
    void EndGame(json& value);

    const std::string& m_strName;
    SGameData& m_data;
    std::vector<SFrame> m_frames;
    SGame m_game;
    STurn m_turn;
    std::unordered_set<uint32_t> m_turnNumbers;
    std::vector<SPending> m_pending;
    std::vector<std::string> m_problems;
    size_t m_nProblems = 0;
};

void CGameFileReader::Record(const std::string& strProblem)
{
    if (m_nProblems++ < PROBLEMS_TOLD)
        m_problems.push_back(strProblem);
}

std::string CGameFileReader::Problems() const
{
    std::string str;
    for (const std::string& strProblem : m_problems)
        str += (str.empty() ? "" : "\n") + strProblem;
    if (m_nProblems > m_problems.size())
        str += "\n" + m_strName + ": " + std::to_string(m_nProblems - m_problems.size()) + " more problems";
    return str;
}

// Runs a part of the reading; a problem it finds is recorded and the reading goes on.
template <typename Fn>
void CGameFileReader::Checked(Fn fn)
{
    try {
        fn();
    } catch (const CGameDataError& error) {
        Record(error.what());
    }
}

CPlace CGameFileReader::Place(size_t nDepth) const
{
    std::string strPointer;
    for (size_t i = 1; i < nDepth && i < m_frames.size(); ++i)
        strPointer += "/" + m_frames[i].strName;
    return CPlace(m_strName, strPointer);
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
        if (!frame.keys.insert(frame.strKey).second)
            Checked([&] { (Place(m_frames.size()) / frame.strKey).Fail("the key is repeated"); });
        return true;
    }
    if (event == event_t::object_start || event == event_t::array_start || event == event_t::value) {
        std::string strName;
        if (!m_frames.empty()) {
            SFrame& parent = m_frames.back();
            strName = parent.bArray ? std::to_string(parent.nElements++) : parent.strKey;
        }
        if (event == event_t::value) {
            // An element of a list of objects that is not one.
            if (At({"games"}) || At({"games", "*", "races"}) || At({"games", "*", "turns"}) ||
                At({"games", "*", "turns", "*", "planets"}) || At({"games", "*", "turns", "*", "races"}))
                Checked([&] { (Place(m_frames.size()) / strName).Fail("expected an object"); });
            return true;
        }
        SFrame frame;
        frame.bArray = event == event_t::array_start;
        frame.strName = strName;
        m_frames.push_back(std::move(frame));
        return true;
    }
    // The end of an object or an array: the frame still names it.
    bool bKeep = true;
    if (event == event_t::array_end) {
        if (At({"games", "*"}) || At({"games", "*", "races", "*"}) || At({"games", "*", "turns", "*"}) ||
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
    }
    m_frames.pop_back();
    return bKeep;
}

void CGameFileReader::EndPlanet(json& value)
{
    CPlace at = Place(m_frames.size());
    Object(value, at, {"id", "owner"}, {});
    SPlanet planet{Text(value["id"], at / "id", false), Text(value["owner"], at / "owner", true)};
    if (!planet.strOwner.empty())
        CheckLater(true, planet.strOwner, value["owner"].get<std::string>());
    if (!m_turn.AddPlanet(std::move(planet)))
        (at / "id").Fail("planet \"" + value["id"].get<std::string>() + "\" is listed twice");
}

// A race named in the turn being read, to be found among the game's races once the game is read.
void CGameFileReader::CheckLater(bool bPlanet, const std::string& strName, const std::string& strShown)
{
    // The frames are the root, "games", the game, "turns", the turn, its list and the item.
    m_pending.push_back({std::stoul(m_frames[4].strName), std::stoul(m_frames[6].strName), bPlanet, strName, strShown});
}

void CGameFileReader::EndTurnRace(json& race)
{
    CPlace at = Place(m_frames.size());
    Object(race, at, {"name", "relation", "shipTypes"}, {"ships", "tech", "population", "score"});
    SRaceState state;
    state.strName = Text(race["name"], at / "name", false);
    state.strRelation = Text(race["relation"], at / "relation", true);
    state.nShipTypes = static_cast<uint32_t>(Number(race["shipTypes"], at / "shipTypes", 0, UINT32_MAX));
    state.nShips = OptionalNumber(race, "ships", at);
    state.nTech = OptionalNumber(race, "tech", at);
    state.nPopulation = OptionalNumber(race, "population", at);
    state.nScore = OptionalNumber(race, "score", at);
    CheckLater(false, state.strName, race["name"].get<std::string>());
    if (!m_turn.AddRace(std::move(state)))
        (at / "name").Fail("\"" + race["name"].get<std::string>() + "\" is listed twice");
}

void CGameFileReader::EndGameRace(json& value)
{
    CPlace at = Place(m_frames.size());
    Object(value, at, {"name"}, {"player"});
    SRace race{KeptName(value["name"], at / "name", true),
               value.contains("player") ? Text(value["player"], at / "player", true) : ""};
    if (!m_game.AddRace(std::move(race)))
        (at / "name").Fail("race \"" + value["name"].get<std::string>() + "\" is listed twice");
}

void CGameFileReader::EndTurn(json& value)
{
    CPlace place = Place(m_frames.size());
    Object(value, place, {"number", "planets", "races"}, {"inMemory"});
    Array(value["planets"], place / "planets");
    Array(value["races"], place / "races");
    // 4294967295 stands for no particular turn.
    m_turn.nNumber = static_cast<uint32_t>(Number(value["number"], place / "number", 1, 4294967294u));
    if (value.contains("inMemory")) {
        if (!value["inMemory"].is_boolean())
            (place / "inMemory").Fail("expected true or false");
        m_turn.bInMemory = value["inMemory"].get<bool>();
    }
    if (!m_turnNumbers.insert(m_turn.nNumber).second)
        (place / "number").Fail("turn " + std::to_string(m_turn.nNumber) + " is listed twice");
    m_game.turns.push_back(std::move(m_turn));
}

void CGameFileReader::EndGame(json& value)
{
    CPlace place = Place(m_frames.size());
    Object(value, place, {"name", "races", "turns"}, {});
    m_game.strName = KeptName(value["name"], place / "name", false);
    Array(value["races"], place / "races");
    Array(value["turns"], place / "turns");
    for (const SPending& pending : m_pending) {
        if (m_game.FindRace(pending.strName))
            continue;
        CPlace at = place / "turns" / pending.nTurn / (pending.bPlanet ? "planets" : "races") / pending.nItem;
        Checked([&] {
            (at / (pending.bPlanet ? "owner" : "name")).Fail("\"" + pending.strShown + "\" is not a race of the game");
        });
    }
    std::sort(m_game.turns.begin(), m_game.turns.end(),
              [](const STurn& a, const STurn& b) { return a.nNumber < b.nNumber; });
    std::string strShown = value["name"].get<std::string>();
    if (!m_data.AddGame(std::move(m_game)))
        (place / "name").Fail("game \"" + strShown + "\" is listed twice");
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
    return "line " + std::to_string(nLine) + ", column " + std::to_string(nColumn);
}

} // namespace

void ParseGameFile(const std::string& strName, const std::string& strText, SGameData& data,
                   const std::function<bool()>& isStopping)
{
    CGameFileReader reader(strName, data);
    json document;
    unsigned nEvents = 0;
    try {
        // JSON with comments, as the format is documented.
        document = json::parse(
            strText,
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
        std::string strSyntax = strName + ": " + LineAndColumn(strText, error.byte) + ": " +
                                (nAt == std::string::npos ? strWhat : strWhat.substr(nAt + 2));
        throw CGameDataError(reader.HasProblems() ? reader.Problems() + "\n" + strSyntax : strSyntax);
    }
    if (reader.HasProblems())
        throw CGameDataError(reader.Problems());
    CPlace place(strName);
    Object(document, place, {"games"}, {});
    Array(document["games"], place / "games");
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
