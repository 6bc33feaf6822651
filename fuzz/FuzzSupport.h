// What the fuzz targets share: reading choices from the input, and the register's invariants.
#pragma once

#include "register/GameList.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Takes choices from the fuzzer's bytes; past their end every choice is 0.
class CByteReader
{
public:
    CByteReader(const uint8_t* pData, size_t nSize) : m_p(pData), m_nLeft(nSize) {}

    bool Empty() const { return m_nLeft == 0; }
    uint8_t Byte()
    {
        if (m_nLeft == 0)
            return 0;
        --m_nLeft;
        return *m_p++;
    }
    // 0 ... n - 1.
    size_t Below(size_t n) { return n == 0 ? 0 : Byte() % n; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(N)];
    }
    // A short string of raw bytes.
    std::string Bytes(size_t nMax)
    {
        size_t n = Below(nMax + 1);
        std::string str;
        while (n-- > 0 && !Empty())
            str += static_cast<char>(Byte());
        return str;
    }

private:
    const uint8_t* m_p;
    size_t m_nLeft;
};

// Every set sorted strictly, no empty race, every game once; aborts otherwise.
void CheckRegister(const CGameList& games);

// Makes a fresh folder the current directory, once per process.
void EnterScratchFolder();
