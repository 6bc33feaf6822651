// Text for the console: written in whole characters, a character cut at a long line's piece waits
// for its rest.
#include "ConsoleOutput.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

TEST(ConsoleOutputTest, ACharacterCutWhereALongLineIsWrittenWaitsForItsRest)
{
    // Run at a console of its own by host.console-output.
    if (!std::getenv("SIGHTLINES_AT_CONSOLE"))
        GTEST_SKIP() << "not at a console";
    HANDLE hScreen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(hScreen, INVALID_HANDLE_VALUE) << ::GetLastError();
    // Byte by byte, as the output's filter hands them on: the piece of 4096 bytes ends inside a
    // character of four, after three of them.
    const std::wstring strShown = L"\xD83D\xDE00 end";
    const DWORD nAt = 4093;
    {
        CConsoleStreamBuf buffer(hScreen);
        for (char ch : std::string(nAt, 'a') + "\xF0\x9F\x98\x80 end\n")
            ASSERT_NE(buffer.sputc(ch), std::char_traits<char>::eof());
    }
    // Read back from the rows the line's end fills, above the cursor that went on past it.
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(hScreen, &info));
    const DWORD nWidth = static_cast<DWORD>(info.dwSize.X);
    const DWORD nCells = nAt + static_cast<DWORD>(strShown.size());
    const SHORT nFirstRow = static_cast<SHORT>(info.dwCursorPosition.Y - (nCells + nWidth - 1) / nWidth);
    std::wstring strRead(strShown.size(), L'\0');
    DWORD nRead = 0;
    ASSERT_TRUE(::ReadConsoleOutputCharacterW(
        hScreen, &strRead[0], static_cast<DWORD>(strRead.size()),
        {static_cast<SHORT>(nAt % nWidth), static_cast<SHORT>(nFirstRow + static_cast<SHORT>(nAt / nWidth))}, &nRead));
    EXPECT_EQ(strRead, strShown);
    ::CloseHandle(hScreen);
}

TEST(ConsoleOutputTest, AWriteThatFailsIsTold)
{
    // No console behind the handle: the line cannot be written, and the stream hears so.
    CConsoleStreamBuf buffer(INVALID_HANDLE_VALUE);
    EXPECT_EQ(buffer.sputn("line\n", 5), 0);
    EXPECT_EQ(buffer.sputc('\n'), std::char_traits<char>::eof());
}
