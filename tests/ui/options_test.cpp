// "Opzioni" from the system menu: chosen in its controls and remembered in the
// registry, Annulla and Escape changing nothing, a bad delay refused, the
// entry idle during a run; runs with options set before the program starts,
// with a delay, and with values of the wrong type.
#include <algorithm>
#include <cstdio>

#include "tests/smf_bytes.h"
#include "tests/ui/window_test.h"

namespace {

const wchar_t kKey[] = L"Software\\Versaro\\Opzioni";

// The options key of the test's Wine prefix, which the program shares.
class Registry {
public:
    static void Clear() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    static void Set(const wchar_t* name, DWORD type, const void* data, DWORD nSize)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(hKey, name, 0, type, static_cast<const BYTE*>(data), nSize), ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    static void SetNumber(const wchar_t* name, DWORD value) { Set(name, REG_DWORD, &value, sizeof value); }
    static void SetText(const wchar_t* name, const std::wstring& value)
    {
        Set(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    // Every value of the key as "name=type:value", sorted by name; empty without the key.
    static std::wstring Dump()
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
            return L"";
        std::vector<std::wstring> values;
        for (DWORD i = 0;; i++) {
            wchar_t name[64];
            DWORD nName = 64, type = 0;
            BYTE data[512] = {};
            DWORD nData = sizeof data - sizeof(wchar_t);
            if (RegEnumValueW(hKey, i, name, &nName, nullptr, &type, data, &nData) != ERROR_SUCCESS)
                break;
            std::wstring value = std::wstring(name) + L"=";
            if (type == REG_DWORD)
                value += L"dword:" + std::to_wstring(*reinterpret_cast<DWORD*>(data));
            else if (type == REG_SZ)
                value += L"sz:" + std::wstring(reinterpret_cast<wchar_t*>(data));
            else
                value += L"type " + std::to_wstring(type);
            values.push_back(value);
        }
        RegCloseKey(hKey);
        std::sort(values.begin(), values.end());
        std::wstring dump;
        for (const auto& value : values)
            dump += value + L" ";
        return dump;
    }
};

// What the dialog's controls show.
struct Shown {
    bool bUtf8;
    std::wstring code;
    std::wstring timed;
    bool bSubtitles;
    std::wstring offset;

    bool operator==(const Shown& o) const
    {
        return bUtf8 == o.bUtf8 && code == o.code && timed == o.timed && bSubtitles == o.bSubtitles
               && offset == o.offset;
    }
};

std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    const std::string code(s.code.begin(), s.code.end()), timed(s.timed.begin(), s.timed.end()),
        offset(s.offset.begin(), s.offset.end());
    return os << "{utf8 " << s.bUtf8 << ", " << code << ", " << timed << ", ass " << s.bSubtitles << ", \"" << offset
              << "\"}";
}

Shown ShownIn(HWND dlg)
{
    return {remote::IsChecked(GetDlgItem(dlg, ids::kUtf8)), remote::ItemText(dlg, ids::kCode),
            remote::ItemText(dlg, ids::kTimed), remote::IsChecked(GetDlgItem(dlg, ids::kSubtitles)),
            remote::ItemText(dlg, ids::kOffset)};
}

const Shown kDefaults = {false, L"Automatico", L"Nessuno", false, L""};

// Six lines of a karaoke file with accented letters in Windows-1252, one line
// every 0.6 seconds, as karaoke files mark them.
const char* const kLines[6] = {"Nel blu dipinto di blu", "felice di stare lass\xF9", "e volavo volavo felice",
                               "pi\xF9 in alto del sole", "ed ancora pi\xF9 su", "mentre il mondo pian piano"};

std::string KaraokeSong()
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE").Text(0, "@TVolare").Text(0, "@TDomenico Modugno");
    for (int i = 0; i < 6; i++)
        words.Text(480, std::string(i == 0 ? "\\" : "/") + kLines[i]);
    words.Text(480, "/").End();
    smf::File f(smf::Header(1, 2, 480));
    f.Add(smf::Track().Tempo(0, 600000).End()).Add(words);
    return f.Bytes();
}

// The words in UTF-8: each Windows-1252 "ù" becomes C3 B9.
std::string InUtf8(const std::string& bytes)
{
    std::string s;
    for (char c : bytes)
        s += c == '\xF9' ? std::string("\xC3\xB9") : std::string(1, c);
    return s;
}

std::string SongText(bool bUtf8)
{
    std::string s;
    for (const char* line : kLines)
        s += (bUtf8 ? InUtf8(line) : std::string(line)) + "\r\n";
    return s;
}

// The .lrc is in UTF-8 whatever the text's code; its stamps delayed by whole
// hundredths of a second.
std::string SongLrc(int nDelayMs = 0)
{
    std::string s = "[ti:Volare]\n[ar:Domenico Modugno]\n";
    for (int i = 0; i < 6; i++) {
        const int ms = 600 * (i + 1) + nDelayMs;
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d.%02d]", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        s += stamp + InUtf8(kLines[i]) + "\n";
    }
    return s;
}

// Runs the command-line program beside the window's in a folder, and waits for it.
bool RunCli(const std::wstring& args, const std::wstring& folder)
{
    const std::wstring exe = (std::filesystem::path(VersaroExe()).parent_path() / L"versaro-cli.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\" " + args;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        folder.c_str(), &startup, &info))
        return false;
    WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code == 0;
}

class Options : public WindowTest {
protected:
    void SetUp() override { Registry::Clear(); }
    void TearDown() override { Registry::Clear(); }

    HWND Open(const CVersaroWindow& window) const
    {
        remote::SysCommand(window.Main(), kOptionsCommand);
        return window.WaitBox(captions::kOptions);
    }
};

TEST_F(Options, ChosenInTheDialogAndRemembered)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    HWND dlg = Open(app);
    ASSERT_TRUE(dlg) << app.OpenBoxes();
    EXPECT_EQ(ShownIn(dlg), kDefaults);

    remote::ClickItem(dlg, ids::kUtf8);
    remote::SelectComboItem(GetDlgItem(dlg, ids::kCode), 3);
    remote::SelectComboItem(GetDlgItem(dlg, ids::kTimed), 2);
    remote::ClickItem(dlg, ids::kSubtitles);
    remote::SetText(GetDlgItem(dlg, ids::kOffset), L"-0,25");
    const Shown chosen = {true, L"Windows-1251 (cirillico)", L"Per parola", true, L"-0,25"};
    ASSERT_TRUE(remote::WaitFor([&] { return ShownIn(dlg) == chosen; })) << ShownIn(dlg);
    remote::ClickItem(dlg, IDOK);
    ASSERT_TRUE(app.WaitBoxGone(dlg));
    const std::wstring remembered = L"Anticipo=sz:-0,25 Codice=sz:1251 SottotitoliKaraoke=dword:1 "
                                    L"TestiSincronizzati=dword:2 TestoUTF8=dword:1 ";
    EXPECT_EQ(Registry::Dump(), remembered);

    // Changed, then Annulla; changed, then Escape: neither stores anything.
    for (bool bEscape : {false, true}) {
        SCOPED_TRACE(bEscape ? "Escape" : "Annulla");
        dlg = Open(app);
        ASSERT_TRUE(dlg) << app.OpenBoxes();
        EXPECT_EQ(ShownIn(dlg), chosen);
        remote::ClickItem(dlg, ids::kUtf8);
        remote::SelectComboItem(GetDlgItem(dlg, ids::kTimed), 0);
        remote::SetText(GetDlgItem(dlg, ids::kOffset), L"2");
        ASSERT_TRUE(remote::WaitFor([&] { return !remote::IsChecked(GetDlgItem(dlg, ids::kUtf8)); }));
        if (bEscape)
            remote::PressKey(GetDlgItem(dlg, ids::kOffset), VK_ESCAPE);
        else
            remote::ClickItem(dlg, IDCANCEL);
        ASSERT_TRUE(app.WaitBoxGone(dlg));
        EXPECT_EQ(Registry::Dump(), remembered);
    }

    // The choices outlive the program.
    remote::PressKey(app.Main(), VK_ESCAPE);
    ASSERT_TRUE(app.WaitEnded());
    CVersaroWindow again;
    ASSERT_TRUE(again.Start(VersaroExe(), Root()));
    dlg = Open(again);
    ASSERT_TRUE(dlg) << again.OpenBoxes();
    EXPECT_EQ(ShownIn(dlg), chosen);
    remote::ClickItem(dlg, IDCANCEL);
    ASSERT_TRUE(again.WaitBoxGone(dlg));
}

// A bad delay keeps the dialog open with the field selected and stores nothing.
TEST_F(Options, BadOffsetKeepsTheDialogOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    HWND dlg = Open(app);
    ASSERT_TRUE(dlg) << app.OpenBoxes();
    HWND offset = GetDlgItem(dlg, ids::kOffset);
    remote::SetText(offset, L"1,5 s");
    remote::ClickItem(dlg, IDOK);
    HWND box = WaitBox(captions::kNotice);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_EQ(app.Acknowledge(box),
              L"Ritardo non valido: \"1,5 s\".\n\nIndicare i secondi, per esempio 1,5 oppure -0,25.");
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_TRUE(remote::WaitFor([&] { return remote::Focus(dlg) == offset; }));
    EXPECT_EQ(SendMessageW(offset, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
    EXPECT_EQ(Registry::Dump(), L"");

    remote::SetText(offset, L"1,5");
    remote::ClickItem(dlg, IDOK);
    ASSERT_TRUE(app.WaitBoxGone(dlg));
    EXPECT_NE(Registry::Dump().find(L"Anticipo=sz:1,5 "), std::wstring::npos) << Registry::Dump();
}

// A run keeps the options it started with: while it goes on (here held by the
// overwrite prompt) the command opens nothing; once it is over it does.
TEST_F(Options, NotDuringARun)
{
    Put(L"a.kar", songs::Kept('a'));
    Put(L"a.txt", "vecchio\r\n");
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    HWND prompt = WaitBox(captions::kOverwrite);
    ASSERT_TRUE(prompt) << app.OpenBoxes();
    remote::SysCommand(app.Main(), kOptionsCommand);
    Sleep(500);
    DWORD pid = 0;
    GetWindowThreadProcessId(app.Main(), &pid);
    EXPECT_FALSE(remote::FindTopWindow(pid, L"#32770", captions::kOptions));
    remote::ClickItem(prompt, ids::kSkip);
    ASSERT_TRUE(app.WaitBoxGone(prompt));
    ASSERT_TRUE(WaitRunEnd(L"1")) << app.OpenBoxes();
    HWND dlg = Open(app);
    ASSERT_TRUE(dlg) << app.OpenBoxes();
    remote::ClickItem(dlg, IDCANCEL);
    ASSERT_TRUE(app.WaitBoxGone(dlg));
}

// Set before the program starts, as an administrator may: every song gets its
// UTF-8 text and its timed lyrics, all listed and the song counted once, and
// each existing file is asked about on its own.
TEST_F(Options, RunWithOptionsSetBeforeTheStart)
{
    Registry::SetNumber(L"TestoUTF8", 1);
    Registry::SetNumber(L"TestiSincronizzati", 2);
    Registry::SetNumber(L"SottotitoliKaraoke", 1);
    Put(L"volare.kar", KaraokeSong());
    Put(L"volare.lrc", "vecchio\n");
    Put(L"volare.ass", "vecchio\n");
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    for (const wchar_t* name : {L"volare.lrc", L"volare.ass"}) {
        HWND prompt = WaitBox(captions::kOverwrite);
        ASSERT_TRUE(prompt) << app.OpenBoxes();
        EXPECT_EQ(remote::ItemText(prompt, ids::kQuestion), std::wstring(L"Sovrascrive il file ") + name + L"?");
        remote::ClickItem(prompt, ids::kOverwrite);
        ASSERT_TRUE(app.WaitBoxGone(prompt));
    }
    ASSERT_TRUE(WaitRunEnd(L"1")) << app.OpenBoxes();
    EXPECT_EQ(app.List(), (std::vector<std::wstring>{L"volare.ass", L"volare.lrc", L"volare.txt"}));
    EXPECT_EQ(app.Text(ids::kFound), L"1");
    EXPECT_EQ(Read(L"volare.txt"), SongText(true));

    // The same files as the command line writes with the same options.
    Put(L"cli/volare.kar", KaraokeSong());
    ASSERT_TRUE(RunCli(L"--utf8 --lrc=words --ass", PathOf(L"cli").wstring()));
    for (const wchar_t* name : {L"volare.txt", L"volare.lrc", L"volare.ass"})
        EXPECT_EQ(Read(name), Read(std::wstring(L"cli/") + name)) << std::filesystem::path(name).string();
    EXPECT_NE(Read(L"volare.lrc").find("[00:00.60]<00:00.60>Nel blu dipinto di blu<"), std::string::npos);
    EXPECT_NE(Read(L"volare.ass").find("Dialogue: "), std::string::npos);
}

// "Ritardo (secondi)" moves the stamps later, as --offset does, and earlier
// when negative. A delay remembered by a release that called the field
// "Anticipo" is under the same name and gives the same stamps.
TEST_F(Options, TheDelayMovesTheStampsAsTheCommandLineDoes)
{
    Registry::SetNumber(L"TestiSincronizzati", 1);
    Registry::SetText(L"Anticipo", L"0,5");
    Put(L"volare.kar", KaraokeSong());
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    ASSERT_TRUE(WaitRunEnd(L"1")) << app.OpenBoxes();
    EXPECT_EQ(Read(L"volare.lrc"), SongLrc(500));
    Put(L"cli/volare.kar", KaraokeSong());
    ASSERT_TRUE(RunCli(L"--lrc --offset=0.5", PathOf(L"cli").wstring()));
    EXPECT_EQ(Read(L"volare.lrc"), Read(L"cli/volare.lrc"));

    HWND dlg = Open(app);
    ASSERT_TRUE(dlg) << app.OpenBoxes();
    EXPECT_EQ(remote::ItemText(dlg, ids::kOffset), L"0,5");
    remote::SetText(GetDlgItem(dlg, ids::kOffset), L"-0,25");
    ASSERT_TRUE(remote::WaitFor([&] { return remote::ItemText(dlg, ids::kOffset) == L"-0,25"; }));
    remote::ClickItem(dlg, IDOK);
    ASSERT_TRUE(app.WaitBoxGone(dlg));
    RemoveTexts();
    std::filesystem::remove(PathOf(L"volare.lrc"));
    app.Click(ids::kExtract);
    // The counters read "1" from the run before until this one starts.
    ASSERT_TRUE(remote::WaitFor([&] { return Exists(L"volare.lrc") && !app.IsRunning(); })) << app.OpenBoxes();
    EXPECT_EQ(Read(L"volare.lrc"), SongLrc(-250));
}

// Values of the wrong type, or out of range, are passed over one by one: here
// only the timed lyrics are asked for as they should be, and the text stays
// in the song's own code. The dialog shows the same.
TEST_F(Options, WrongTypesAreIgnoredEachOnItsOwn)
{
    const BYTE binary[] = {1, 0, 0, 0};
    const DWORD code = 65001;
    Registry::SetText(L"TestoUTF8", L"1");
    Registry::Set(L"Codice", REG_DWORD, &code, sizeof code);
    Registry::SetNumber(L"TestiSincronizzati", 1);
    Registry::Set(L"SottotitoliKaraoke", REG_BINARY, binary, sizeof binary);
    Registry::SetNumber(L"Anticipo", 2);
    Put(L"volare.kar", KaraokeSong());
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    ASSERT_TRUE(WaitRunEnd(L"1")) << app.OpenBoxes();
    EXPECT_EQ(app.List(), (std::vector<std::wstring>{L"volare.lrc", L"volare.txt"}));
    EXPECT_EQ(Read(L"volare.txt"), SongText(false));
    EXPECT_EQ(Read(L"volare.lrc"), SongLrc());

    HWND dlg = Open(app);
    ASSERT_TRUE(dlg) << app.OpenBoxes();
    EXPECT_EQ(ShownIn(dlg), (Shown{false, L"Automatico", L"Per riga", false, L""}));
    remote::ClickItem(dlg, IDCANCEL);
    ASSERT_TRUE(app.WaitBoxGone(dlg));

    // Out of range: as without the key, byte for byte.
    Registry::Clear();
    Registry::SetNumber(L"TestoUTF8", 2);
    Registry::SetNumber(L"TestiSincronizzati", 3);
    Registry::SetText(L"Codice", L"klingon");
    RemoveTexts();
    std::filesystem::remove(PathOf(L"volare.lrc"));
    app.Click(ids::kExtract);
    // The counters read "1" from the run before until this one starts.
    ASSERT_TRUE(remote::WaitFor([&] { return Exists(L"volare.txt") && !app.IsRunning(); })) << app.OpenBoxes();
    EXPECT_EQ(app.List(), (std::vector<std::wstring>{L"volare.txt"}));
    EXPECT_EQ(Read(L"volare.txt"), SongText(false));
    EXPECT_FALSE(Exists(L"volare.lrc"));
}

}  // namespace
