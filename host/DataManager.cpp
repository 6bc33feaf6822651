/*
 * Answers the plug-in's requests, each of which is a map of strings that also carries the answer
 * back. EntryPoint passes the map to the current instance, Handle runs Answer on it and turns
 * exceptions into "LastError", and ShowProgress then updates the tallies of a running rescan.
 * OnBusy, called through the wait cursor hook, clears those tallies when the rescan starts and
 * prints them when it ends. List requests also record which games were answered and which were met
 * by a stop, until TakeStoppedGames collects them.
 */
#include "DataManager.h"

#include "CodePage.h"
#include "EscapingOutput.h"
#include "Terminal.h"
#include "framework/CWinApp.h"
#include "framework/Decimal.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>

CHostDataManager* CHostDataManager::s_pInstance = nullptr;

namespace {

// A request or answer failing for a reason the plug-in is told in "LastError".
class CRequestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A missing key and an empty value look the same to callers, so Answer treats both as not given.
std::string Lookup(const CMapStringToString& map, const char* pszKey)
{
    const CString* pValue = map.PLookup(pszKey);
    return pValue ? pValue->Str() : std::string();
}

// Numbering starts at 1: two items with the prefix "Game." give Count "2", "Game.1" and "Game.2".
// An empty list still sets Count to "0".
void SetList(CMapStringToString& map, const std::vector<std::string>& items, const char* pszPrefix = "")
{
    map.SetAt("Count", std::to_string(items.size()).c_str());
    for (size_t i = 0; i < items.size(); ++i)
        map.SetAt((pszPrefix + std::to_string(i + 1)).c_str(), items[i].c_str());
}

// Keys and values as a person reads them.
std::string Show(const CMapStringToString& map, int nFrom)
{
    // nFrom counts positions in the map's own walk. Handle passes the number of keys in the
    // request, so the answer shows up alone only if the walk follows the order of insertion.
    std::string str;
    CString strKey, strValue;
    int i = 0;
    for (POSITION pos = map.GetStartPosition(); pos; ++i) {
        map.GetNextAssoc(pos, strKey, strValue);
        if (i >= nFrom)
            str += (str.empty() ? "" : " ") + ToUtf8(strKey.Str()) + "=\"" + ToUtf8(strValue.Str()) + "\"";
    }
    return str.empty() ? "(nothing)" : str;
}

} // namespace

CHostDataManager::CHostDataManager(const SGameData& data, CSettingsStore& settings, std::ostream& out)
    : m_data(data), m_settings(settings), m_out(out), m_bProgress(IsTerminal(2))
{
    // Set before the hook is installed, because OnBusy ignores calls while there is no instance.
    s_pInstance = this;
    m_pfnOldHook = AfxSetWaitCursorHook(&CHostDataManager::OnBusy);
}

CHostDataManager::~CHostDataManager()
{
    // The earlier hook goes back first; after the pointer is cleared, EntryPoint leaves a
    // request's map untouched.
    AfxSetWaitCursorHook(m_pfnOldHook);
    s_pInstance = nullptr;
}

void CHostDataManager::EntryPoint(CMapStringToString& map)
{
    if (s_pInstance)
        s_pInstance->Handle(map);
}

std::string CHostDataManager::Address()
{
    // The address is written as decimal digits, so that it can be passed on as a string.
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
    // The start of a rescan drops the tallies of the one before, so the summary covers a single
    // rescan.
    if (bBusy) {
        self.m_nBusyRequests = 0;
        self.m_strBusyGame.clear();
        self.m_busyTurns.clear();
        self.m_strLastBusyTurn.clear();
        self.m_nBusyTurns = 0;
        self.m_bBusyStopped = false;
        return;
    }
    if (self.m_bProgress)
        WriteTerminal(2, "\r\x1b[K");
    // After a stop, only what was answered in full counts as scanned.
    std::string strGame = self.m_strBusyGame.empty() ? "nothing" : "\"" + ToUtf8(self.m_strBusyGame) + "\"";
    // Requests made during a stop are not counted, so zero here means that the stop came before
    // any full answer.
    if (self.m_bBusyStopped && self.m_nBusyRequests == 0) {
        self.m_out << "  not scanned " << strGame << ": stopped\n";
        return;
    }
    self.m_out << (self.m_bBusyStopped ? "  scanned in part " : "  scanned ") << strGame;
    if (self.m_nBusyTurns > 0) {
        self.m_out << (self.m_nBusyTurns == 1 ? ", turn" : ", turns");
        for (const std::string& strTurn : self.m_busyTurns)
            self.m_out << " " << strTurn;
        // With 25 turns counted, the first 20 are listed, then " ... ", the last turn and "25 in
        // all".
        if (self.m_nBusyTurns > self.m_busyTurns.size())
            self.m_out << " ... " << self.m_strLastBusyTurn << ", " << self.m_nBusyTurns << " in all";
    }
    self.m_out << " (" << self.m_nBusyRequests << (self.m_nBusyRequests == 1 ? " request" : " requests")
               << (self.m_bBusyStopped ? " before the stop" : "") << ")\n";
}

std::vector<CHostDataManager::SStoppedGame> CHostDataManager::TakeStoppedGames()
{
    // The swap hands over the list and empties the member in one step. The answered games are
    // forgotten with it, so a later stop does not call a game partly scanned because of an earlier
    // run.
    std::vector<SStoppedGame> games;
    games.swap(m_stoppedGames);
    m_answeredGames.clear();
    return games;
}

void CHostDataManager::ShowProgress(const CMapStringToString& map)
{
    if (!m_bBusy)
        return;
    if (m_strBusyGame.empty())
        m_strBusyGame = Lookup(map, "GameName");
    // The lists answered empty after a stop scan nothing.
    bool bStopping = m_isStopping && m_isStopping();
    // Once set, this stays set until the next rescan starts, so the summary still tells of a stop
    // that was seen only once.
    m_bBusyStopped = m_bBusyStopped || bStopping;
    if (!bStopping) {
        ++m_nBusyRequests;
        // The first request asks for the game's turns, at the turn open.
        std::string strTurn = Lookup(map, "Turn");
        // Successive requests at the same turn count as one visit: requests at turns 3, 3, 3 and 2
        // give four requests but two turns. The test for zero is needed because the last turn
        // starts out empty and would otherwise equal a request without a turn.
        if (m_nBusyRequests > 1 && (m_nBusyTurns == 0 || m_strLastBusyTurn != strTurn)) {
            ++m_nBusyTurns;
            m_strLastBusyTurn = strTurn;
            if (m_busyTurns.size() < BUSY_TURNS_SHOWN)
                m_busyTurns.push_back(strTurn);
        }
    }
    if (!m_bProgress)
        return;
    // Names from a file reach the terminal here without the output's filter: escaped all the same.
    WriteTerminal(2, "\r\x1b[Kbusy: " + EscapeControls(ToUtf8(Lookup(map, "GameName"))) + ", turn " +
                         EscapeControls(Lookup(map, "Turn")) + ", " + std::to_string(m_nBusyRequests) +
                         " requests answered" + (bStopping ? "; stopping" : ""));
}

void CHostDataManager::Handle(CMapStringToString& map)
{
    ++m_nRequests;
    // Counted before Answer adds its keys, so that the trace can tell the answer from the request.
    int nRequestKeys = map.GetCount();
    if (m_bTrace)
        m_out << "  -> " << Show(map, 0) << "\n";
    try {
        Answer(map);
    } catch (const CRequestError& error) {
        map.SetAt("LastError", error.what());
    } catch (const std::exception& error) {
        map.SetAt("LastError", error.what());
    }
    if (m_bTrace)
        m_out << "  <- " << Show(map, nRequestKeys) << "\n";
    ShowProgress(map);
}

void CHostDataManager::Answer(CMapStringToString& map)
{
    std::string strFunction = Lookup(map, "Function");
    // Settings come first as they need neither game nor turn. The value travels under the
    // setting's own name: a write with Name "X" takes its value from key "X", and a read puts it
    // there. The store is given UTF-8, the map Windows-1251.
    if (strFunction == "ReadRegistry" || strFunction == "WriteRegistry") {
        std::string strName = Lookup(map, "Name");
        if (strName.empty())
            throw CRequestError("no setting named");
        std::string strValue;
        if (strFunction == "WriteRegistry") {
            bool bWritten = m_settings.Write(ToUtf8(strName), ToUtf8(Lookup(map, strName.c_str())));
            // Warnings are passed on before the result is checked, so a failed write still reports
            // them.
            for (const std::string& strWarning : m_settings.TakeWarnings())
                if (m_onSettingsWarning)
                    m_onSettingsWarning(strWarning);
            if (!bWritten) {
                if (m_onSettingsFailed)
                    m_onSettingsFailed(m_settings.LastError());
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
    int nCount = FxAtoi(Lookup(map, "Parameters.Count").c_str());
    // The count comes from the plug-in, so at most 64 parameters are read whatever it says. A
    // missing one is kept as an empty string, which leaves those after it in their places.
    for (int k = 1; k <= nCount && k <= 64; ++k)
        parameters.push_back(Lookup(map, ("Parameter." + std::to_string(k)).c_str()));
    std::string strGame = Lookup(map, "GameName");
    uint32_t nTurn = FxAtoul(Lookup(map, "Turn").c_str());
    // Looked up only when called, so that "Selection" and the list of games work without a valid
    // game name.
    auto findGame = [&]() -> const SGame& {
        const SGame* pGame = m_data.FindGame(strGame);
        if (!pGame)
            throw CRequestError("no game " + strGame);
        return *pGame;
    };
    if (strFunction == "List") {
        if (m_isStopping && m_isStopping()) {
            // A stop is answered with an empty list instead of an error, which gives the plug-in's
            // walk nothing more to visit. Each game is recorded once, and counts as partly scanned
            // if a List request for it came before the stop.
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
        // An unknown game throws here, before the callback can be told of it.
        const SGame& game = findGame();
        if (m_onRefresh)
            m_onRefresh(game.strName);
    } else {
        throw CRequestError("unknown function " + strFunction);
    }
}

void CHostDataManager::AnswerList(CMapStringToString& map, const SGame& game, const std::vector<std::string>& parameters,
                                  uint32_t nTurn)
{
    std::string strWhat = parameters.empty() ? std::string() : parameters[0];
    if (strWhat == "Turns" && parameters.size() == 1) {
        // Count is the newest turn, not the number of entries, and the keys are the turn numbers
        // themselves, so a turn the game lacks has no key. This comes before the turn lookup, so
        // the request's own turn need not exist.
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
        // Only the number of ship types is held, so Count is set without any numbered items.
        map.SetAt("Count", std::to_string(pRace->nShipTypes).c_str());
        return;
    } else {
        throw CRequestError("unknown list " + strWhat);
    }
    SetList(map, items);
}
