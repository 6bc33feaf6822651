// A save that finds the race file changed by another program since it was read takes that
// program's changes in. Only a whole, newer save removes races: per game it names,
// theirs ∪ (ours − base) − (base − ours), and what was added by hand here stays. Anything else on
// disk (cut, re-encoded, put back from an older copy) only adds: ours ∪ (theirs − base).
#include "GameList.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

bool Has(const CGameEntry* pEntry, const CString& strRace)
{
    return pEntry && pEntry->m_races.Contains(strRace);
}

// The races of one game after the merge, in the set's order.
void MergeRaces(const CGameEntry* pBase, const CGameEntry* pTheirs, const CGameEntry* pOurs, bool bTheirsRemoves,
                CSortedStringArray& races)
{
    std::vector<CString> kept, added;
    for (int i = 0; pTheirs && i < pTheirs->m_races.GetSize(); ++i) {
        const CString& strRace = pTheirs->m_races.GetAt(i);
        // New to the file since the load comes in; what theirs kept stays only if this register did.
        bool bTake = !Has(pBase, strRace) || (bTheirsRemoves && Has(pOurs, strRace));
        if (bTake)
            kept.push_back(strRace);
    }
    for (int i = 0; pOurs && i < pOurs->m_races.GetSize(); ++i) {
        const CString& strRace = pOurs->m_races.GetAt(i);
        // A race theirs removed goes, unless this register added it since, or the user did.
        if (!bTheirsRemoves || !Has(pBase, strRace) || Has(pTheirs, strRace) || pOurs->m_byHand.Contains(strRace))
            added.push_back(strRace);
    }
    std::vector<CString> all;
    all.reserve(kept.size() + added.size());
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(all));
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (const CString& strRace : all)
        races.Add(strRace);
}

} // namespace

void CGameList::Merge(const CGameList& base, const CGameList& theirs, BOOL bTheirsRemoves)
{
    struct SMerged
    {
        CGameEntry* pEntry;
        std::unique_ptr<CGameEntry> pNew;
        CSortedStringArray races;
        int bEnabled;
    };
    // Everything that can fail comes first, while the register is as it was.
    std::vector<SMerged> merged;
    std::vector<CString> added;
    // A game of this register that theirs cannot remove races of.
    auto mergeOurs = [&](CGameEntry* pOurs) {
        merged.push_back(SMerged{pOurs, nullptr, CSortedStringArray(), pOurs->m_bEnabled});
        MergeRaces(base.Find(pOurs->m_strName), theirs.Find(pOurs->m_strName), pOurs, false, merged.back().races);
    };
    try {
        if (!bTheirsRemoves) {
            for (CGameEntry* pOurs = m_pHead; pOurs; pOurs = pOurs->m_pNext)
                mergeOurs(pOurs);
        }
        for (CGameEntry* pTheirs = theirs.m_pHead; pTheirs; pTheirs = pTheirs->m_pNext) {
            const CString& strName = pTheirs->m_strName;
            CGameEntry* pOurs = Find(strName);
            // A game named without races makes no entry here, as a load of the file makes none.
            if ((!bTheirsRemoves && pOurs) || (!pOurs && pTheirs->m_races.GetSize() == 0))
                continue;
            const CGameEntry* pBase = base.Find(strName);
            merged.push_back(SMerged{pOurs, nullptr, CSortedStringArray(), pTheirs->m_bEnabled});
            SMerged& game = merged.back();
            // A game this register has no entry for is new to it: the entry starts disabled.
            if (pOurs && pOurs->m_bEnabled != (pBase ? pBase->m_bEnabled : 0))
                game.bEnabled = pOurs->m_bEnabled;
            MergeRaces(pBase, pTheirs, pOurs, bTheirsRemoves, game.races);
            if (!pOurs) {
                game.pNew.reset(new CGameEntry(strName));
                // Found by nobody until it is linked in; noted first, so that a failure takes it out.
                added.push_back(strName);
                m_index.emplace(strName, nullptr);
            }
        }
        if (bTheirsRemoves) {
            for (CGameEntry* pOurs = m_pHead; pOurs; pOurs = pOurs->m_pNext) {
                if (!theirs.HasGame(pOurs->m_strName))
                    mergeOurs(pOurs);
            }
        }
    } catch (...) {
        for (const CString& strName : added)
            m_index.erase(strName);
        throw;
    }
    // Nothing fails from here on.
    CGameEntry* pPrevious = nullptr;
    for (SMerged& game : merged) {
        if (game.pNew) {
            game.pEntry = game.pNew.release();
            m_index.find(game.pEntry->m_strName)->second = game.pEntry;
        }
        game.pEntry->m_races.Swap(game.races);
        game.pEntry->m_bEnabled = game.bEnabled;
        (pPrevious ? pPrevious->m_pNext : m_pHead) = game.pEntry;
        pPrevious = game.pEntry;
    }
    if (pPrevious)
        pPrevious->m_pNext = nullptr;
    m_pTail = pPrevious;
    m_pLast = nullptr;
}
