/*
 * Answers the plug-in's requests, each carried in a string map: the static entry point passes the
 * map to the one live instance, which reads "Function" and its arguments and writes the answer, or
 * a "LastError", into the same map. Settings requests go to the settings store, converted between
 * Windows-1251 and UTF-8; the others read the game data and the selection or raise an event. While
 * the wait cursor hook reports busy, each request also updates a progress state told to the front
 * end. Once the stop check says stop, lists come back empty and their games are noted until
 * TakeStoppedGames collects them.
 */
#include "DataManager.h"

#include "CodePage.h"
#include "framework/CWinApp.h"
#include "framework/Decimal.h"

#include <algorithm>
#include <stdexcept>

// EntryPoint and OnBusy are plain function pointers with no context argument, so they find their
// object here; while it is null both do nothing.
CHostDataManager* CHostDataManager::s_pInstance = nullptr;

namespace {

// A request or answer failing for a reason the plug-in is told in "LastError".
class CRequestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A missing key reads as an empty string, so the callers cannot tell an absent argument from an
// empty one.
std::string Lookup(const CMapStringToString& map, const char* pszKey)
{
    const CString* pValue = map.PLookup(pszKey);
    return pValue ? pValue->Str() : std::string();
}

// Keys number from 1 and "Count" is written even for no items: two names with the prefix "Game."
// give Count=2, Game.1 and Game.2.
void SetList(CMapStringToString& map, const std::vector<std::string>& items, const char* pszPrefix = "")
{
    map.SetAt("Count", std::to_string(items.size()).c_str());
    for (size_t i = 0; i < items.size(); ++i)
        map.SetAt((pszPrefix + std::to_string(i + 1)).c_str(), items[i].c_str());
}

} // namespace

// Only references are kept, so the data, the settings and the events must outlive this object.
CHostDataManager::CHostDataManager(const SGameData& data, CSettingsStore& settings, CEngineEvents& events)
    : m_data(data), m_settings(settings), m_events(events)
{
    s_pInstance = this;
    // The hook found here is kept so that the destructor can put it back.
    m_pfnOldHook = AfxSetWaitCursorHook(&CHostDataManager::OnBusy);
}

CHostDataManager::~CHostDataManager()
{
    AfxSetWaitCursorHook(m_pfnOldHook);
    s_pInstance = nullptr;
}

void CHostDataManager::EntryPoint(CMapStringToString& map)
{
    if (s_pInstance)
        s_pInstance->Handle(map);
}

// The map carries only text, so the pointer travels as a decimal number, which has a meaning only
// within this process.
std::string CHostDataManager::Address()
{
    return std::to_string(reinterpret_cast<uintptr_t>(&CHostDataManager::EntryPoint));
}

namespace {

// A rescan tells this many of the turns it visited, then how many there were.
const size_t BUSY_TURNS_SHOWN = 20;

} // namespace

void CHostDataManager::OnBusy(BOOL bBusy)
{
    if (!s_pInstance)
        return;
    CHostDataManager& self = *s_pInstance;
    self.m_bBusy = bBusy != FALSE;
    // The state is reset when a wait begins, not when it ends, so OnBusyEnd still gets the final
    // totals.
    if (bBusy)
        self.m_busy = SBusyState();
    else
        self.m_events.OnBusyEnd(self.m_busy);
}

std::vector<CHostDataManager::SStoppedGame> CHostDataManager::TakeStoppedGames()
{
    std::vector<SStoppedGame> games;
    games.swap(m_stoppedGames);
    // Cleared together with the stopped games, so that bPartly in the next scan does not count
    // answers from this one.
    m_answeredGames.clear();
    return games;
}

// Runs after each answer, failed ones included. With requests at turns 5, 1, 1, 2, the first is
// not counted as a visit, so nRequests ends at 4, nTurns at 2 and turns holds 1 and 2. Only
// repeats in a row are merged: going back to turn 1 would count again.
void CHostDataManager::CountBusy(const CMapStringToString& map)
{
    if (!m_bBusy)
        return;
    if (m_busy.strGame.empty())
        m_busy.strGame = Lookup(map, "GameName");
    // The lists answered empty after a stop scan nothing.
    m_busy.strRequestGame = Lookup(map, "GameName");
    m_busy.strTurn = Lookup(map, "Turn");
    m_busy.bStopping = m_isStopping && m_isStopping();
    // Stays set for the rest of the wait once a stop was seen, while bStopping follows the latest
    // request alone.
    m_busy.bStopped = m_busy.bStopped || m_busy.bStopping;
    if (!m_busy.bStopping) {
        ++m_busy.nRequests;
        // The first request asks for the game's turns, at the turn open.
        if (m_busy.nRequests > 1 && (m_busy.nTurns == 0 || m_busy.strLastTurn != m_busy.strTurn)) {
            ++m_busy.nTurns;
            m_busy.strLastTurn = m_busy.strTurn;
            // Past the limit only nTurns and strLastTurn move on.
            if (m_busy.turns.size() < BUSY_TURNS_SHOWN)
                m_busy.turns.push_back(m_busy.strTurn);
        }
    }
    m_events.OnBusy(m_busy);
}

void CHostDataManager::Handle(CMapStringToString& map)
{
    // Counted before answering, so a request that fails counts too.
    ++m_nRequests;
    // Taken before the answer adds its keys, so that the second trace can tell where the request's
    // own keys end.
    int nRequestKeys = map.GetCount();
    if (m_bTrace)
        m_events.OnTrace(map, 0);
    // The caller is plug-in code, so standard exceptions are turned into a "LastError" entry here
    // instead of passing through it.
    try {
        Answer(map);
    } catch (const CRequestError& error) {
        map.SetAt("LastError", error.what());
    } catch (const std::exception& error) {
        map.SetAt("LastError", error.what());
    }
    if (m_bTrace)
        m_events.OnTrace(map, nRequestKeys);
    CountBusy(map);
}

void CHostDataManager::Answer(CMapStringToString& map)
{
    std::string strFunction = Lookup(map, "Function");
    if (strFunction == "ReadRegistry" || strFunction == "WriteRegistry") {
        std::string strName = Lookup(map, "Name");
        if (strName.empty())
            throw CRequestError("no setting named");
        std::string strValue;
        if (strFunction == "WriteRegistry") {
            // The value sits under the key that "Name" names: Name=Width needs a second entry such
            // as Width=80. A read puts its answer under that same key.
            bool bWritten = m_settings.Write(ToUtf8(strName), ToUtf8(Lookup(map, strName.c_str())));
            // Warnings are passed on whether or not the write succeeded.
            for (const std::string& strWarning : m_settings.TakeWarnings())
                m_events.OnSettingsWarning(strWarning);
            if (!bWritten) {
                // Never cleared again, so a later write that succeeds does not hide this failure.
                m_bSettingsFailed = true;
                m_events.OnSettingsFailed(m_settings.LastError());
                throw CRequestError("the settings cannot be written");
            }
        } else if (m_settings.Read(ToUtf8(strName), strValue)) {
            map.SetAt(strName.c_str(), ToCp1251(strValue).c_str());
        } else {
            throw CRequestError("no setting " + strName);
        }
        return;
    }
    std::vector<std::string> parameters;
    // Parameters count from 1 and at most 64 are read, whatever the count says. A missing one
    // still takes its place as an empty string, so the size checks below see the declared count.
    int nCount = FxAtoi(Lookup(map, "Parameters.Count").c_str());
    for (int k = 1; k <= nCount && k <= 64; ++k)
        parameters.push_back(Lookup(map, ("Parameter." + std::to_string(k)).c_str()));
    std::string strGame = Lookup(map, "GameName");
    uint32_t nTurn = FxAtoul(Lookup(map, "Turn").c_str());
    // Looked up only where a branch needs it, so listing the games or the selection works without
    // a valid GameName.
    auto findGame = [&]() -> const SGame& {
        const SGame* pGame = m_data.FindGame(strGame);
        if (!pGame)
            throw CRequestError("no game " + strGame);
        return *pGame;
    };
    if (strFunction == "List") {
        // Tested before the arguments are checked, so during a stop even an unknown game or list
        // gets Count=0 rather than an error.
        if (m_isStopping && m_isStopping()) {
            // Each game is noted once, and bPartly is settled at its first stopped request.
            if (std::none_of(m_stoppedGames.begin(), m_stoppedGames.end(),
                             [&](const SStoppedGame& stopped) { return stopped.strName == strGame; })) {
                bool bPartly = std::find(m_answeredGames.begin(), m_answeredGames.end(), strGame) !=
                               m_answeredGames.end();
                m_stoppedGames.push_back({strGame, bPartly});
            }
            map.SetAt("Count", "0");
            return;
        }
        if (std::find(m_answeredGames.begin(), m_answeredGames.end(), strGame) == m_answeredGames.end())
            m_answeredGames.push_back(strGame);
        if (parameters.size() == 1 && parameters[0] == "Games") {
            std::vector<std::string> names;
            for (const SGame& game : m_data.games)
                names.push_back(game.strName);
            SetList(map, names, "Game.");
            return;
        }
        AnswerList(map, findGame(), parameters, nTurn);
    } else if (strFunction == "Get") {
        const SGame& game = findGame();
        const STurn* pTurn = game.FindTurn(nTurn);
        if (!pTurn)
            throw CRequestError("no turn " + std::to_string(nTurn));
        if (parameters.size() != 2 || parameters[0] != "Planet")
            throw CRequestError("Get takes Planet and an identifier");
        const SPlanet* pPlanet = pTurn->FindPlanet(parameters[1]);
        if (!pPlanet)
            throw CRequestError("no planet " + parameters[1]);
        map.SetAt("Owner", pPlanet->strOwner.c_str());
    } else if (strFunction == "Selection") {
        if (parameters.size() != 2 || parameters[1] != "Name")
            throw CRequestError("Selection takes a plug-in number and Name");
        SetList(map, m_selection);
    } else if (strFunction == "Refresh") {
        m_events.OnRefresh(findGame().strName);
    } else {
        throw CRequestError("unknown function " + strFunction);
    }
}

void CHostDataManager::AnswerList(CMapStringToString& map, const SGame& game, const std::vector<std::string>& parameters,
                                  uint32_t nTurn)
{
    std::string strWhat = parameters.empty() ? std::string() : parameters[0];
    if (strWhat == "Turns" && parameters.size() == 1) {
        // Count comes from the newest turn, not from the number of entries, and the keys are turn
        // numbers: with turns 1, 2 and 5 held and 5 the newest, Count is 5 and keys 3 and 4 are
        // absent.
        map.SetAt("Count", std::to_string(game.NewestTurn()).c_str());
        for (const STurn& turn : game.turns)
            map.SetAt(std::to_string(turn.nNumber).c_str(), turn.bInMemory ? "InMemory" : "OnDisk");
        return;
    }
    const STurn* pTurn = game.FindTurn(nTurn);
    if (!pTurn)
        throw CRequestError("no turn " + std::to_string(nTurn));
    std::vector<std::string> items;
    if (strWhat == "Planets" && parameters.size() == 1) {
        for (const SPlanet& planet : pTurn->planets)
            items.push_back(planet.strId);
    } else if (strWhat == "Races" && parameters.size() == 1) {
        for (const SRaceState& race : pTurn->races)
            items.push_back(race.strName);
    } else if (strWhat == "ShipTypes" && parameters.size() == 2) {
        const SRaceState* pRace = pTurn->FindRace(parameters[1]);
        if (!pRace)
            throw CRequestError("no race " + parameters[1]);
        // Only the number is answered; no numbered keys follow it.
        map.SetAt("Count", std::to_string(pRace->nShipTypes).c_str());
        return;
    } else {
        throw CRequestError("unknown list " + strWhat);
    }
    SetList(map, items);
}
