// The games a host session plays, read from JSON game files. Names are held in Windows-1251, as
// the plug-in sees them.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <string>
#include <vector>

struct SPlanet
{
    std::string strId;
    std::string strOwner; // empty: unowned
};

struct SRaceState
{
    std::string strName;
    std::string strRelation;
    uint32_t nShipTypes = 0;
    uint64_t nShips = 0;
    uint64_t nTech = 0;
    uint64_t nPopulation = 0;
    uint64_t nScore = 0;
};

struct STurn
{
    uint32_t nNumber = 0;
    bool bInMemory = true;
    std::vector<SPlanet> planets;
    std::vector<SRaceState> races;

    const SPlanet* FindPlanet(const std::string& strId) const;
    const SRaceState* FindRace(const std::string& strRace) const;
    // False, with nothing added, when the id or name is there already.
    bool AddPlanet(SPlanet planet);
    bool AddRace(SRaceState race);

private:
    std::unordered_map<std::string, size_t> m_planetIndex;
    std::unordered_map<std::string, size_t> m_raceIndex;
};

struct SRace
{
    std::string strName;
    std::string strPlayer;
};

struct SGame
{
    std::string strName;
    std::vector<SRace> races;
    std::vector<STurn> turns; // ascending by number

    const STurn* FindTurn(uint32_t nNumber) const;
    const SRace* FindRace(const std::string& strRace) const;
    bool AddRace(SRace race);
    uint32_t NewestTurn() const { return turns.empty() ? 0 : turns.back().nNumber; }

private:
    std::unordered_map<std::string, size_t> m_raceIndex;
};

class CGameDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct SGameData
{
    std::vector<SGame> games;

    const SGame* FindGame(const std::string& strGame) const;
    bool AddGame(SGame game);

private:
    std::unordered_map<std::string, size_t> m_gameIndex;
};

// A load given up because isStopping said so.
class CLoadStopped : public std::runtime_error
{
public:
    CLoadStopped() : std::runtime_error("the load was stopped") {}
};

// Reads every file; on any fault throws CGameDataError naming the file, the place and the problem.
// isStopping, when given, is asked as the files are read: CLoadStopped once it says stop.
SGameData LoadGameFiles(const std::vector<std::string>& paths, const std::function<bool()>& isStopping = nullptr);
// The same for a text already in memory, named strName in messages.
void ParseGameFile(const std::string& strName, const std::string& strText, SGameData& data,
                   const std::function<bool()>& isStopping = nullptr);
