#include "GameData.h"

#include "CodePage.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <unordered_set>
#include <sstream>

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

STurn ReadTurn(const json& value, const CPlace& place, const SGame& game)
{
    Object(value, place, {"number", "planets", "races"}, {"inMemory"});
    STurn turn;
    // 4294967295 stands for no particular turn.
    turn.nNumber = static_cast<uint32_t>(Number(value["number"], place / "number", 1, 4294967294u));
    if (value.contains("inMemory")) {
        if (!value["inMemory"].is_boolean())
            (place / "inMemory").Fail("expected true or false");
        turn.bInMemory = value["inMemory"].get<bool>();
    }
    const json& planets = Array(value["planets"], place / "planets");
    for (size_t i = 0; i < planets.size(); ++i) {
        CPlace at = place / "planets" / i;
        Object(planets[i], at, {"id", "owner"}, {});
        SPlanet planet{Text(planets[i]["id"], at / "id", false), Text(planets[i]["owner"], at / "owner", true)};
        if (!planet.strOwner.empty() && !game.FindRace(planet.strOwner))
            (at / "owner").Fail("\"" + planets[i]["owner"].get<std::string>() + "\" is not a race of the game");
        if (!turn.AddPlanet(std::move(planet)))
            (at / "id").Fail("planet \"" + planets[i]["id"].get<std::string>() + "\" is listed twice");
    }
    const json& races = Array(value["races"], place / "races");
    for (size_t i = 0; i < races.size(); ++i) {
        CPlace at = place / "races" / i;
        const json& race = Object(races[i], at, {"name", "relation", "shipTypes"},
                                  {"ships", "tech", "population", "score"});
        SRaceState state;
        state.strName = Text(race["name"], at / "name", false);
        if (!game.FindRace(state.strName))
            (at / "name").Fail("\"" + race["name"].get<std::string>() + "\" is not a race of the game");
        state.strRelation = Text(race["relation"], at / "relation", true);
        state.nShipTypes = static_cast<uint32_t>(Number(race["shipTypes"], at / "shipTypes", 0, UINT32_MAX));
        state.nShips = OptionalNumber(race, "ships", at);
        state.nTech = OptionalNumber(race, "tech", at);
        state.nPopulation = OptionalNumber(race, "population", at);
        state.nScore = OptionalNumber(race, "score", at);
        if (!turn.AddRace(std::move(state)))
            (at / "name").Fail("\"" + race["name"].get<std::string>() + "\" is listed twice");
    }
    return turn;
}

SGame ReadGame(const json& value, const CPlace& place)
{
    Object(value, place, {"name", "races", "turns"}, {});
    SGame game;
    game.strName = Text(value["name"], place / "name", false);
    const json& races = Array(value["races"], place / "races");
    for (size_t i = 0; i < races.size(); ++i) {
        CPlace at = place / "races" / i;
        Object(races[i], at, {"name"}, {"player"});
        SRace race{Text(races[i]["name"], at / "name", false),
                   races[i].contains("player") ? Text(races[i]["player"], at / "player", true) : ""};
        if (!game.AddRace(std::move(race)))
            (at / "name").Fail("race \"" + races[i]["name"].get<std::string>() + "\" is listed twice");
    }
    const json& turns = Array(value["turns"], place / "turns");
    std::unordered_set<uint32_t> numbers;
    for (size_t i = 0; i < turns.size(); ++i) {
        STurn turn = ReadTurn(turns[i], place / "turns" / i, game);
        if (!numbers.insert(turn.nNumber).second)
            (place / "turns" / i / "number").Fail("turn " + std::to_string(turn.nNumber) + " is listed twice");
        game.turns.push_back(std::move(turn));
    }
    std::sort(game.turns.begin(), game.turns.end(),
              [](const STurn& a, const STurn& b) { return a.nNumber < b.nNumber; });
    return game;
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

const SPlanet* STurn::FindPlanet(const std::string& strId) const
{
    auto it = m_planetIndex.find(strId);
    return it == m_planetIndex.end() ? nullptr : &planets[it->second];
}

const SRaceState* STurn::FindRace(const std::string& strRace) const
{
    auto it = m_raceIndex.find(strRace);
    return it == m_raceIndex.end() ? nullptr : &races[it->second];
}

bool STurn::AddPlanet(SPlanet planet)
{
    if (!m_planetIndex.emplace(planet.strId, planets.size()).second)
        return false;
    planets.push_back(std::move(planet));
    return true;
}

bool STurn::AddRace(SRaceState race)
{
    if (!m_raceIndex.emplace(race.strName, races.size()).second)
        return false;
    races.push_back(std::move(race));
    return true;
}

const STurn* SGame::FindTurn(uint32_t nNumber) const
{
    auto it = std::lower_bound(turns.begin(), turns.end(), nNumber,
                               [](const STurn& turn, uint32_t n) { return turn.nNumber < n; });
    return it != turns.end() && it->nNumber == nNumber ? &*it : nullptr;
}

const SRace* SGame::FindRace(const std::string& strRace) const
{
    auto it = m_raceIndex.find(strRace);
    return it == m_raceIndex.end() ? nullptr : &races[it->second];
}

bool SGame::AddRace(SRace race)
{
    if (!m_raceIndex.emplace(race.strName, races.size()).second)
        return false;
    races.push_back(std::move(race));
    return true;
}

const SGame* SGameData::FindGame(const std::string& strGame) const
{
    auto it = m_gameIndex.find(strGame);
    return it == m_gameIndex.end() ? nullptr : &games[it->second];
}

bool SGameData::AddGame(SGame game)
{
    if (!m_gameIndex.emplace(game.strName, games.size()).second)
        return false;
    games.push_back(std::move(game));
    return true;
}

void ParseGameFile(const std::string& strName, const std::string& strText, SGameData& data)
{
    json document;
    try {
        document = json::parse(strText);
    } catch (const json::parse_error& error) {
        std::string strWhat = error.what();
        size_t nAt = strWhat.rfind(": ");
        throw CGameDataError(strName + ": " + LineAndColumn(strText, error.byte) + ": " +
                             (nAt == std::string::npos ? strWhat : strWhat.substr(nAt + 2)));
    }
    CPlace place(strName);
    Object(document, place, {"games"}, {});
    const json& games = Array(document["games"], place / "games");
    for (size_t i = 0; i < games.size(); ++i) {
        SGame game = ReadGame(games[i], place / "games" / i);
        if (!data.AddGame(std::move(game)))
            (place / "games" / i / "name").Fail("game \"" + games[i]["name"].get<std::string>() + "\" is listed twice");
    }
}

SGameData LoadGameFiles(const std::vector<std::string>& paths)
{
    SGameData data;
    for (const std::string& strPath : paths)
        ParseGameFile(strPath, ReadInputFile(strPath), data);
    return data;
}
