// Reading the preferences: first-run values, the reading rules, the repairs and files that are not usable.
#include "PrefsFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {

// Values openprefs leaves when there is no file or the file fails to parse; every malformed-file
// case below expects all of them, including winsplit2 388 and the page texts none. firstprefs is
// false here as well, which expectUsable demands of every load.
const QList<std::pair<QString, QString>> kFirstRun = {
    {"winwidth", "914"},       {"winheight", "648"},          {"winleft", "0"},
    {"wintop", "44"},          {"winsplit2", "388"},          {"winsplit3", "639"},
    {"winsplit2p", "388"},     {"viewdone", "false"},         {"deletegoals", "false"},
    {"deletegoalsafter", "2"}, {"tooltips", "true"},          {"soundfx", "true"},
    {"printgrid", "true"},     {"printmultisteps", "1"},      {"printfontstyle", "Georgia"},
    {"pageformat", "none"},    {"printsettings", "none"},     {"pageSetupSettings", "none"},
    {"currentcat", "0"},       {"gsid", "0,0,0,0,0,0,0,0,0"}, {"companycolor", "#000000"},
    {"companylogo", ""},       {"logofailed", "false"},       {"firstprefs", "false"},
    {"gridwidth", "0"},        {"gridheight", "0"},
};

// The geometry the repair takes from a 1001 x 777 screen.
const QList<std::pair<QString, QString>> kScreenGeometry = {
    {"winwidth", "1001"}, {"winheight", "733"}, {"winleft", "0"},      {"wintop", "44"},
    {"winsplit2", "466"}, {"winsplit3", "700"}, {"winsplit2p", "466"},
};

} // namespace

// Reading alone never creates the file, and saveprefs skips writing while the window-visible hook
// reports hidden or is empty; the fixture's hook returns windowShown, which starts false.
TEST_F(PrefsTest, FirstRunGivesItsValuesAndWritesNothingWhileTheWindowIsHidden) {
    // The real folder lookup: the test home's configuration folder.
    prefsHooks().preferencesFolder = nullptr;
    QMpreferences p;
    p.openprefs();
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Quillmarch Preferences");
    EXPECT_EQ(p.prefsFile.toStdString(), expected.toStdString());
    expectFields(p, kFirstRun, "first run");
    EXPECT_FALSE(QFileInfo::exists(p.prefsFile));

    // Hooks left empty mean a hidden window: still nothing on disk.
    prefsHooks() = PrefsHooks{};
    // saveprefs returns true and raises no alert even though nothing reaches the disk.
    EXPECT_TRUE(p.saveprefs());
    EXPECT_FALSE(QFileInfo::exists(p.prefsFile));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(PrefsTest, ReadsEachElementByItsRules) {
    // Every case but the first includes a winsplit2 of 300 and a print font, so neither the
    // geometry repair (winsplit2 below 100) nor the print-default repair (missing or empty font)
    // overwrites the fields under test.
    const QByteArray kept = "<winsplit2>300</winsplit2><printfontstyle>Optima</printfontstyle>";
    // expected names only the fields a case checks, in the text form fields() gives, so a colour
    // reads as #rrggbb and gsid as nine comma-joined ids.
    struct Case {
        const char* name;
        // loadDict puts this inside the dict element, so it holds bare elements without the plist
        // wrapper.
        QByteArray body;
        QList<std::pair<QString, QString>> expected;
    };
    // Outcomes pinned down here: gridwidth and gridheight stay 0 whatever the file holds; booleans
    // are true only for the word true, in any letter case with surrounding spaces ignored; window
    // numbers take the leading integer, so 12.9 gives 12 and 7px gives 7, and clamp to the 32-bit
    // range, so 4294967298 gives 2147483647 rather than wrapping to 2; grid ids instead fall to 0
    // when fractional, negative or past that range, and grid0, grid10 and gridx are ignored; an
    // element holding child elements reads as 0.
    const QList<Case> cases = {
        {"every element",
         "<printcolor>&amp;h12AbEF</printcolor><printgrid>false</printgrid><printmultisteps>0</"
         "printmultisteps>"
         "<printfontstyle>Palatino</printfontstyle><pageformat>PF</pageformat><printsettings>PS</"
         "printsettings>"
         "<pagesetupsettings>PSS</pagesetupsettings><currentcat>4</currentcat><winwidth>1200</winwidth>"
         "<winheight>800</winheight><winleft>-30</winleft><wintop>22</wintop><winsplit2p>410</winsplit2p>"
         "<winsplit2>420</winsplit2><winsplit3>840</winsplit3><gridwidth>77</gridwidth><gridheight>88</"
         "gridheight>"
         "<viewdone>true</viewdone><deletegoals>true</deletegoals><deletegoalsafter>6</deletegoalsafter>"
         "<soundfx>false</soundfx><tooltips>false</tooltips>"
         "<gridmemory><grid1>11</grid1><grid2>0</grid2><grid9>99</grid9></gridmemory>",
         {{"companycolor", "#12abef"},
          {"printgrid", "false"},
          {"printmultisteps", "0"},
          {"printfontstyle", "Palatino"},
          {"pageformat", "PF"},
          {"printsettings", "PS"},
          {"pageSetupSettings", "PSS"},
          {"currentcat", "4"},
          {"winwidth", "1200"},
          {"winheight", "800"},
          {"winleft", "-30"},
          {"wintop", "22"},
          {"winsplit2p", "410"},
          {"winsplit2", "420"},
          {"winsplit3", "840"},
          {"gridwidth", "0"},
          {"gridheight", "0"},
          {"viewdone", "true"},
          {"deletegoals", "true"},
          {"deletegoalsafter", "6"},
          {"soundfx", "false"},
          {"tooltips", "false"},
          {"gsid", "11,0,0,0,0,0,0,0,99"}}},
        {"names in any letter case",
         kept + "<WinWidth>800</WinWidth><TOOLTIPS>TRUE</TOOLTIPS><SoundFX>True</SoundFX>"
                "<GridMemory><GRID3>57</GRID3></GridMemory>",
         {{"winwidth", "800"}, {"tooltips", "true"}, {"soundfx", "true"}, {"gsid", "0,0,57,0,0,0,0,0,0"}}},
        {"booleans are only the word true",
         kept + "<tooltips>1</tooltips><soundfx>yes</soundfx><printgrid> true </printgrid>",
         {{"tooltips", "false"}, {"soundfx", "false"}, {"printgrid", "true"}}},
        {"numbers are the leading number",
         kept + "<winwidth>12.9</winwidth><winheight>-5</winheight><winleft>abc</winleft><wintop>7px</wintop>"
                "<winsplit3>  640 </winsplit3><currentcat></currentcat>",
         {{"winwidth", "12"},
          {"winheight", "-5"},
          {"winleft", "0"},
          {"wintop", "7"},
          {"winsplit3", "640"},
          {"currentcat", "0"}}},
        {"huge numbers are clamped",
         kept + "<winwidth>99999999999999999999</winwidth><winheight>-1e300</winheight>"
                "<winleft>1e999999</winleft><deletegoalsafter>4294967298</deletegoalsafter>",
         {{"winwidth", "2147483647"},
          {"winheight", "-2147483648"},
          {"winleft", "0"},
          {"deletegoalsafter", "2147483647"}}},
        {"the last of a repeated element wins",
         kept + "<winwidth>700</winwidth><winwidth>701</winwidth><printfontstyle>Futura</printfontstyle>",
         {{"winwidth", "701"}, {"printfontstyle", "Futura"}}},
        {"grid memory ids are whole positive numbers",
         kept + "<gridmemory><grid1>12.5</grid1><grid2>abc</grid2><grid3>-4</grid3><grid4> 8 </grid4>"
                "<grid5>99999999999</grid5><grid6>2147483647</grid6><grid10>5</grid10><gridx>5</gridx>"
                "<grid0>5</grid0><grid7></grid7></gridmemory>",
         {{"gsid", "0,0,0,8,0,2147483647,0,0,0"}}},
        {"unknown and write-only elements change nothing",
         kept + "<gridwidth>5</gridwidth><gridheight>6</gridheight><mystery>1</mystery>"
                "<winwidth><b>900</b></winwidth>",
         {{"gridwidth", "0"}, {"gridheight", "0"}, {"winwidth", "0"}}},
        {"texts are taken unchanged, escapes and CDATA resolved",
         kept + "<pageformat> a&amp;b &lt;c&gt; </pageformat><printsettings><![CDATA[x<y]]></printsettings>"
                "<pagesetupsettings>none</pagesetupsettings>",
         {{"pageformat", " a&b <c> "}, {"printsettings", "x<y"}, {"pageSetupSettings", "none"}}},
        {"colours that are not colour text leave black",
         kept + "<printcolor>red</printcolor><printcolor>&amp;h12345</printcolor><printcolor>&amp;h-12345</"
                "printcolor>",
         {{"companycolor", "#000000"}}},
        {"an empty logo reference is no logo",
         kept + "<printlogo></printlogo>",
         {{"companylogo", ""}, {"logofailed", "false"}}},
    };
    // Each case rewrites the file and reads it into a new object, so nothing carries over between
    // cases, and expectUsable confirms that no case breaks the rules every load keeps.
    for (const Case& c : cases) {
        const QMpreferences p = loadDict(c.body);
        expectFields(p, c.expected, c.name);
        expectUsable(p, c.name);
    }

    // Two "dict" elements are read in turn; the second overrides the first.
    writeFile("<plist><dict><winwidth>500</winwidth><winsplit2>200</winsplit2></dict>"
              "<other><winwidth>1</winwidth></other>"
              "<DICT><winwidth>600</winwidth></DICT></plist>");
    // The element named other between them is skipped, the capitalised DICT still counts, and
    // winsplit2, present only in the first dict, keeps its 200.
    expectFields(loadFile(), {{"winwidth", "600"}, {"winsplit2", "200"}}, "two dicts");
}

// A winsplit2 that is missing, empty, non-numeric or below 100 replaces all seven geometry fields
// with figures from the screen hook, dropping even a stored winwidth of 800; exactly 100 is kept,
// and winsplit3, absent from that file, then stays 0.
TEST_F(PrefsTest, RepairsWhatTheFileLeftUnusable) {
    struct Case {
        const char* name;
        QByteArray body;
        QList<std::pair<QString, QString>> expected;
    };
    // The font keeps the print-default repair out of the geometry cases; the print cases that omit
    // it or leave it empty show that repair resetting printgrid, printmultisteps and the font
    // together even when the file set them.
    const QByteArray font = "<printfontstyle>Optima</printfontstyle>";
    // Missing or empty pageformat and printsettings become none, but pageSetupSettings stays
    // empty, unlike its first-run none; deletegoals is switched off when its age is missing, which
    // reads as 0, or negative, while an age of 1 keeps it on.
    const QList<Case> cases = {
        {"only winwidth: the screen's geometry", "<winwidth>800</winwidth>" + font, kScreenGeometry},
        {"winsplit2 99 repairs", "<winwidth>800</winwidth><winsplit2>99</winsplit2>" + font, kScreenGeometry},
        {"empty winsplit2 repairs", "<winwidth>800</winwidth><winsplit2></winsplit2>" + font,
         kScreenGeometry},
        {"non-numeric winsplit2 repairs", "<winsplit2>wide</winsplit2>" + font, kScreenGeometry},
        {"winsplit2 100 is kept",
         "<winwidth>800</winwidth><winheight>500</winheight><winsplit2>100</winsplit2>" + font,
         {{"winwidth", "800"}, {"winheight", "500"}, {"winsplit2", "100"}, {"winsplit3", "0"}}},
        {"no print font: print defaults override the file",
         "<winsplit2>300</winsplit2><printgrid>false</printgrid><printmultisteps>2</printmultisteps>",
         {{"printgrid", "true"}, {"printmultisteps", "1"}, {"printfontstyle", "Georgia"}}},
        {"empty print font: print defaults",
         "<winsplit2>300</winsplit2><printgrid>false</printgrid><printmultisteps>2</printmultisteps>"
         "<printfontstyle></printfontstyle>",
         {{"printgrid", "true"}, {"printmultisteps", "1"}, {"printfontstyle", "Georgia"}}},
        {"a print font keeps the print options",
         "<winsplit2>300</winsplit2><printgrid>false</printgrid><printmultisteps>2</printmultisteps>" + font,
         {{"printgrid", "false"}, {"printmultisteps", "2"}, {"printfontstyle", "Optima"}}},
        {"missing and empty page texts become none, page set-up stays empty",
         "<winsplit2>300</winsplit2><printsettings></printsettings>" + font,
         {{"pageformat", "none"}, {"printsettings", "none"}, {"pageSetupSettings", ""}}},
        {"removal without an age is switched off",
         "<winsplit2>300</winsplit2><deletegoals>true</deletegoals>" + font,
         {{"deletegoals", "false"}, {"deletegoalsafter", "0"}}},
        {"removal with a negative age is switched off",
         "<winsplit2>300</winsplit2><deletegoals>true</deletegoals><deletegoalsafter>-3</deletegoalsafter>" +
             font,
         {{"deletegoals", "false"}}},
        {"removal with an age of one week stays on",
         "<winsplit2>300</winsplit2><deletegoals>true</deletegoals><deletegoalsafter>1</deletegoalsafter>" +
             font,
         {{"deletegoals", "true"}, {"deletegoalsafter", "1"}}},
    };
    for (const Case& c : cases) {
        const QMpreferences p = loadDict(c.body);
        expectFields(p, c.expected, c.name);
        expectUsable(p, c.name);
    }

    // Without a screen hook the primary screen's available area is used.
    prefsHooks().availableScreenSize = nullptr;
    // Worked from the fixture's 1001 x 777 screen: winwidth 1001, winheight 777 - 44 = 733,
    // winsplit2 int(777 * 0.6) = 466, winsplit3 int(1001 * 0.7) = 700, the figures in
    // kScreenGeometry; here the same arithmetic runs on the machine's primary screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // winwidth alone leaves winsplit2 missing, which sets off the repair.
    const QMpreferences p = loadDict("<winwidth>800</winwidth>");
    EXPECT_EQ(p.winwidth, area.width());
    EXPECT_EQ(p.winheight, area.height() - 44);
    EXPECT_EQ(p.winsplit2, static_cast<int>(area.height() * 0.6));
    EXPECT_EQ(p.winsplit3, static_cast<int>(area.width() * 0.7));
}

// Any file that fails to parse, even one cut off after values were already read, yields the whole
// first-run set, so nothing read before the error survives. A file that parses but lacks a plist
// root or a dict is handled as an empty dict instead: the repairs run, and tooltips and soundfx
// read false rather than the first-run true.
TEST_F(PrefsTest, FilesThatAreNotUsableGiveValidValuesWithoutACrash) {
    const QByteArray whole = "<?xml version=\"1.0\"?><plist><dict><winsplit2>300</winsplit2>"
                             "<deletegoals>true</deletegoals><deletegoalsafter>8</deletegoalsafter>"
                             "<printfontstyle>Optima</printfontstyle></dict></plist>";
    // A file whose root is not "plist" or that has no "dict" is read, but nothing in it is taken.
    const QList<std::pair<QString, QString>> nothingTaken = {
        {"winwidth", "1001"},     {"tooltips", "false"},     {"soundfx", "false"},
        {"deletegoals", "false"}, {"deletegoalsafter", "0"}, {"printfontstyle", "Georgia"},
        {"pageformat", "none"},   {"pageSetupSettings", ""},
    };
    // Twenty thousand unclosed nested elements after the dict; the load must still end in the
    // first-run values.
    QByteArray deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<a>";
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<std::pair<QString, QString>> expected;
    };
    // The binary case passes its length, 11, so the leading zero byte is kept in the bytes; an
    // undeclared entity counts as a parse error; a logo that is bad Base64, or good Base64 of
    // something that is no file reference, only sets logofailed and leaves companylogo empty while
    // the rest of the dict is read; 1e400 in winsplit2 ends in the screen repair's 466, and 1e10
    // in grid1 gives 0.
    const QList<Case> cases = {
        {"truncated after the removal switch", whole.left(whole.indexOf("<deletegoalsafter>")), kFirstRun},
        {"truncated inside an element", whole.left(whole.size() - 20), kFirstRun},
        {"empty file", "", kFirstRun},
        {"binary bytes", QByteArray("\x00\xff\xfe<plist>\x01", 11), kFirstRun},
        {"two roots", whole + "<plist/>", kFirstRun},
        {"mismatched tags", "<plist><dict><winsplit2>300</dict></winsplit2></plist>", kFirstRun},
        {"deep nesting", "<plist><dict>" + deep, kFirstRun},
        {"undeclared entity", "<plist><dict><pageformat>&bogus;</pageformat></dict></plist>", kFirstRun},
        {"wrong root", "<dict><dict><winsplit2>300</winsplit2><tooltips>true</tooltips></dict></dict>",
         nothingTaken},
        {"no dict", "<plist><winsplit2>300</winsplit2><tooltips>true</tooltips></plist>", nothingTaken},
        {"bad Base64 logo, the rest read",
         "<plist><dict><printlogo>not*base64!</printlogo><winsplit2>300</winsplit2>"
         "<tooltips>true</tooltips></dict></plist>",
         {{"logofailed", "true"}, {"companylogo", ""}, {"winsplit2", "300"}, {"tooltips", "true"}}},
        {"Base64 of something that is no file reference",
         "<plist><dict><printlogo>aGVsbG8=</printlogo><winsplit2>300</winsplit2></dict></plist>",
         {{"logofailed", "true"}, {"companylogo", ""}, {"winsplit2", "300"}}},
        {"huge numbers everywhere",
         "<plist><dict><winsplit2>1e400</winsplit2><winsplit3>-99999999999</winsplit3>"
         "<printmultisteps>88888888888888888888888</printmultisteps><gridmemory><grid1>1e10</grid1></"
         "gridmemory>"
         "<printfontstyle>Optima</printfontstyle></dict></plist>",
         {{"winsplit2", "466"}, {"printmultisteps", "2147483647"}, {"gsid", "0,0,0,0,0,0,0,0,0"}}},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        const QMpreferences p = loadFile();
        expectFields(p, c.expected, c.name);
        expectUsable(p, c.name);
    }
    // A folder where the file should be reads as no file.
    QFile::remove(file());
    ASSERT_TRUE(QDir().mkpath(file()));
    const QMpreferences p = loadFile();
    expectFields(p, kFirstRun, "a folder in the file's place");
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

namespace {
// A well-formed file of `size` bytes whose settings differ from the first run's, padded inside "dict".
QByteArray paddedFile(qint64 size) {
    // The padding sits inside an XML comment within dict, so the file stays well-formed at any
    // size; head, padding and tail add up to exactly size bytes, so size must be at least the head
    // and tail lengths together.
    const QByteArray head =
        "<?xml version=\"1.0\"?>\n<plist><dict><winwidth>1200</winwidth><winheight>800</winheight>"
        "<winsplit2>420</winsplit2><printfontstyle>Optima</printfontstyle><!--";
    const QByteArray tail = "--></dict></plist>\n";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}
} // namespace

// The limit is inclusive: a file of exactly kMaxFileSize bytes is read and gives its 1200 and
// Optima, while one byte more, like sixteen times the limit, gives the first-run values.
TEST_F(PrefsTest, AFileOverOneMegabyteIsNotRead) {
    const struct {
        const char* name;
        qint64 size;
        QList<std::pair<QString, QString>> expected;
    } cases[] = {
        {"one megabyte is read",
         prefsmsg::kMaxFileSize,
         {{"winwidth", "1200"}, {"printfontstyle", "Optima"}}},
        {"one byte more is not", prefsmsg::kMaxFileSize + 1, kFirstRun},
        {"16 megabytes are not", 16 * prefsmsg::kMaxFileSize, kFirstRun},
    };
    for (const auto& c : cases) {
        writeFile(paddedFile(c.size));
        // Confirms the written file has the size under test before the load, so each boundary case
        // really sits where it claims.
        ASSERT_EQ(QFileInfo(file()).size(), c.size);
        const QMpreferences p = loadFile();
        expectFields(p, c.expected, c.name);
        expectUsable(p, c.name);
    }
}

// The window's size is kept as stored, larger than every screen there is now or not: the window's placement
// fits it to the screen it opens on, and the bars' positions are positions in a window of the stored size.
TEST_F(PrefsTest, AStoredWindowLargerThanEveryScreenIsKeptAsStored) {
    // Width and height are maximised separately, so the result may pair one screen's width with
    // another's height; adding 500 x 400 then exceeds every screen in both directions.
    QSize largest;
    for (const QScreen* s : QGuiApplication::screens())
        largest = largest.expandedTo(s->availableGeometry().size());
    const QSize stored = largest + QSize(500, 400);
    const QMpreferences p = loadDict(QStringLiteral("<winwidth>%1</winwidth><winheight>%2</winheight>"
                                                    "<winsplit2>420</winsplit2><winsplit2p>420</winsplit2p>")
                                         .arg(stored.width())
                                         .arg(stored.height())
                                         .toUtf8());
    // Neither the size nor the split positions are fitted to a screen, and winsplit2 420, being at
    // least 100, keeps the geometry repair from running.
    expectFields(p,
                 {{"winwidth", QString::number(stored.width())},
                  {"winheight", QString::number(stored.height())},
                  {"winsplit2", "420"},
                  {"winsplit2p", "420"}},
                 "larger than every screen");
}
