#include "ui/prefs/winPrefs.h"

#include "platform/system/Services.h"
#include "prefs/QMpreferences.h"
#include "ui/categories/winEditCategories.h"
#include "ui/prefs/PrefsWindowMessages.h"
#include "ui/shared/ListRows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

namespace {
const QColor kBackground(0xCB, 0xCB, 0xCB);
constexpr int kGeneralTab = 0;
constexpr int kPrintingTab = 1;
constexpr int kNoTab = -1;
// The tab panel's place; the controls on it stand in the window's coordinates.
const QRect kTabPanel(16, 0, 330, 431);
constexpr int kControlLeft = 37;
constexpr int kLineRight = 321;

QPointer<winPrefs>& openWindow() {
    static QPointer<winPrefs> window;
    return window;
}

// Text sizes are the system's points of 72 to the inch: one pixel each.
QFont sized(const QWidget* w, int points, bool bold = false) {
    QFont f = w->font();
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

// The label before a pop-up labels it for a screen reader by what the pop-up chooses, where the label's own
// word ("Show:") says too little. Qt reads the pop-up by the entry chosen, as a screen reader expects, and
// one with none chosen (a first run without the stored font) by its own name, not by the label's word.
void labelPopup(QLabel& label, QComboBox& popup, const QString& purpose) {
    label.setBuddy(&popup);
    label.setAccessibleName(purpose);
    popup.setAccessibleName(purpose);
}

// The text's leading run of digits as a number; 0 for none. Saturates rather than overflowing.
qint64 numberOf(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9') break;
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), 1'000'000'000);
    }
    return value;
}
} // namespace

winPrefs& winPrefs::get(const PrefsWindowLinks& links) {
    if (winPrefs* open = current()) return *open;
    auto* w = new winPrefs(links);
    openWindow() = w;
    w->FontPrintingPopup_Open();
    w->Event_Open();
    return *w;
}

winPrefs* winPrefs::current() {
    return openWindow().data();
}

winPrefs::winPrefs(PrefsWindowLinks links)
    : QDialog(links.owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_links(std::move(links)) {
    setObjectName(QStringLiteral("winPrefs"));
    setWindowTitle(prefswin::kTitle);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(kWidth, kHeight);
    // The page is painted a fixed light grey: its check boxes, fields and buttons take the lists' light
    // palette too, or a dark desktop theme would draw them dark on it.
    QPalette grey = listcolor::lightPalette();
    grey.setColor(QPalette::Window, kBackground);
    setPalette(grey);
    CreateControls();
    showTab(kGeneralTab);
}

template <class W> W* winPrefs::place(W* w, const QString& name, int tab, const QRect& r) {
    w->setParent(this);
    w->setObjectName(name);
    w->setGeometry(r);
    if (tab != kNoTab) m_tabControls.append({w, tab});
    return w;
}

QLabel* winPrefs::header(const QString& name, int tab, const QString& text, int top) {
    auto* l = place(new QLabel(text), name, tab, QRect(kControlLeft, top, 260, 20));
    l->setFont(sized(this, 12, true));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QFrame* winPrefs::line(const QString& name, int tab, int top) {
    auto* f = place(new QFrame, name, tab, QRect(kControlLeft, top, kLineRight - kControlLeft, 2));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QCheckBox* winPrefs::checkBox(const QString& name, int tab, const QString& text, int top) {
    auto* c = place(new QCheckBox(text), name, tab, QRect(kControlLeft, top, 305, 20));
    c->setFont(sized(this, 11));
    return c;
}

void winPrefs::CreateControls() {
    TabPanelFrame = place(new QFrame, QStringLiteral("TabPanelFrame"), kNoTab,
                          kTabPanel.adjusted(0, 11, 0, 0)); // the panel's box starts halfway down the tabs
    TabPanelFrame->setFrameShape(QFrame::StyledPanel);
    TabPanelFrame->setFrameShadow(QFrame::Sunken);
    TabPanel1 = place(new QTabBar, QStringLiteral("TabPanel1"), kNoTab, QRect());
    TabPanel1->addTab(prefswin::kGeneral);
    TabPanel1->addTab(prefswin::kPrinting);
    TabPanel1->setDrawBase(false);
    const QSize tabs = TabPanel1->sizeHint();
    TabPanel1->setGeometry(kTabPanel.left() + (kTabPanel.width() - tabs.width()) / 2, 0, tabs.width(),
                           tabs.height());
    // Choosing a tab only shows its controls; nothing is stored until OK.
    connect(TabPanel1, &QTabBar::currentChanged, this, [this](int tab) { showTab(tab); });

    // General.
    TemplateName11 = header(QStringLiteral("TemplateName11"), kGeneralTab, prefswin::kCompletedGoals, 46);
    Line2 = line(QStringLiteral("Line2"), kGeneralTab, 72);
    deletegoalscheckbox =
        checkBox(QStringLiteral("deletegoalscheckbox"), kGeneralTab, prefswin::kDeleteGoals, 82);
    StaticText3 = place(new QLabel(prefswin::kAfterWeeks), QStringLiteral("StaticText3"), kGeneralTab,
                        QRect(58, 116, 200, 18));
    StaticText3->setFont(sized(this, 11));
    StaticText3->setTextFormat(Qt::PlainText);
    deletegoalsafterEditField =
        place(new QLineEdit(QStringLiteral("4")), QStringLiteral("deletegoalsafterEditField"), kGeneralTab,
              QRect(90, 113, 40, 22));
    deletegoalsafterEditField->setAccessibleName(prefswin::kWeeksName);
    deletegoalsafterEditField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    deletegoalsafterEditField->setFrame(true);
    connect(deletegoalsafterEditField, &QLineEdit::textChanged, this,
            [this] { deletegoalsafterEditField_TextChange(); });
    // The label's gap is drawn under the field: the line reads "After", the field, "weeks".
    deletegoalsafterEditField->raise();

    TemplateName1121 = header(QStringLiteral("TemplateName1121"), kGeneralTab, prefswin::kSoundEffects, 165);
    Line6 = line(QStringLiteral("Line6"), kGeneralTab, 188);
    soundfxcheckbox = checkBox(QStringLiteral("soundfxcheckbox"), kGeneralTab, prefswin::kSoundFx, 197);
    TemplateName112 = header(QStringLiteral("TemplateName112"), kGeneralTab, prefswin::kTooltips, 254);
    Line4 = line(QStringLiteral("Line4"), kGeneralTab, 280);
    tooltipscheckbox =
        checkBox(QStringLiteral("tooltipscheckbox"), kGeneralTab, prefswin::kShowTooltips, 289);
    TemplateName1122 = header(QStringLiteral("TemplateName1122"), kGeneralTab, prefswin::kUpdates, 342);
    Line7 = line(QStringLiteral("Line7"), kGeneralTab, 368);
    updatesstartupcheckbox =
        checkBox(QStringLiteral("updatesstartupcheckbox"), kGeneralTab, prefswin::kCheckUpdates, 377);

    // Printing.
    GridPrintingHeader = header(QStringLiteral("GridPrintingHeader"), kPrintingTab, prefswin::kGrid, 46);
    DisplayMarkerLine = line(QStringLiteral("DisplayMarkerLine"), kPrintingTab, 72);
    showgridcheckbox = checkBox(QStringLiteral("showgridcheckbox"), kPrintingTab, prefswin::kShowGrid, 86);
    MultistepGoalsPrintingHeader =
        header(QStringLiteral("MultistepGoalsPrintingHeader"), kPrintingTab, prefswin::kMultistepGoals, 146);
    DisplayMarkerLine1 = line(QStringLiteral("DisplayMarkerLine1"), kPrintingTab, 172);
    MultistepGoalsPrintingText =
        place(new QLabel(prefswin::kShow), QStringLiteral("MultistepGoalsPrintingText"), kPrintingTab,
              QRect(37, 188, 44, 20));
    MultistepGoalsPrintingText->setFont(sized(this, 12));
    MultistepGoalsPopupMenu = place(new QComboBox, QStringLiteral("MultistepGoalsPopupMenu"), kPrintingTab,
                                    QRect(81, 186, 140, 24));
    listcolor::keepPopupListLight(*MultistepGoalsPopupMenu);
    labelPopup(*MultistepGoalsPrintingText, *MultistepGoalsPopupMenu, prefswin::kStepsName);
    MultistepGoalsPopupMenu->addItems(prefswin::kStepChoices);
    MultistepGoalsPopupMenu->setCurrentIndex(1);
    FontMarkerHeader = header(QStringLiteral("FontMarkerHeader"), kPrintingTab, prefswin::kFont, 246);
    StyleMarkerLine = line(QStringLiteral("StyleMarkerLine"), kPrintingTab, 272);
    FontPrintingText = place(new QLabel(prefswin::kStyle), QStringLiteral("FontPrintingText"), kPrintingTab,
                             QRect(37, 288, 40, 20));
    FontPrintingText->setFont(sized(this, 12));
    FontPrintingPopup =
        place(new QComboBox, QStringLiteral("FontPrintingPopup"), kPrintingTab, QRect(76, 286, 224, 24));
    listcolor::keepPopupListLight(*FontPrintingPopup);
    labelPopup(*FontPrintingText, *FontPrintingPopup, prefswin::kFontName);

    Cancelbutton = place(new QPushButton(prefswin::kCancel), QStringLiteral("Cancelbutton"), kNoTab,
                         QRect(174, 449, 80, 20));
    OKbutton =
        place(new QPushButton(prefswin::kOK), QStringLiteral("OKbutton"), kNoTab, QRect(266, 449, 80, 20));
    // Return presses OK; Escape (QDialog's reject) is Cancel.
    OKbutton->setDefault(true);
    OKbutton->setAutoDefault(true);
    Cancelbutton->setAutoDefault(false);
    connect(OKbutton, &QPushButton::clicked, this, [this] { OKbutton_Action(); });
    connect(Cancelbutton, &QPushButton::clicked, this, [this] { Cancelbutton_Action(); });
}

void winPrefs::showTab(int tab) {
    for (const auto& [control, onTab] : std::as_const(m_tabControls))
        control->setVisible(onTab == tab);
}

void winPrefs::Event_Open() {
    const QRect mainBounds = m_links.ownerBounds();
    setGeometry(QRect(placedOverMainWindow(mainBounds, size()), size()));
    show();
    activateWindow();
    // The window itself holds the focus, not one of its controls.
    setFocus(Qt::OtherFocusReason);
}

void winPrefs::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(QRect(0, 0, width(), height()), kBackground);
}

void winPrefs::deletegoalsafterEditField_TextChange() {
    if (m_filtering) return; // the field's own replacement of its text
    const QString typed = deletegoalsafterEditField->text();
    QString kept;
    for (const QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) kept += c;
    m_filtering = true;
    if (kept != typed) {
        const int cursor = deletegoalsafterEditField->cursorPosition();
        deletegoalsafterEditField->setText(kept);
        deletegoalsafterEditField->setCursorPosition(std::min<int>(
            cursor - static_cast<int>(typed.size() - kept.size()), static_cast<int>(kept.size())));
    }
    if (numberOf(kept) > prefswin::kWeeksLimit) {
        showAlert(prefswin::kMaxWeeks);
        deletegoalsafterEditField->setText(QString::number(prefswin::kWeeksLimit));
    }
    m_filtering = false;
}

void winPrefs::FontPrintingPopup_Open() {
    const QMpreferences* prefs = m_links.host().prefs.get();
    const QString stored = prefs ? prefs->printfontstyle : QString();
    FontPrintingPopup->clear();
    QString last;
    int found = -1;
    for (const QString& family : m_links.host().fontFamilies()) {
        // A family listed again in another letter case is shown once, in its first spelling.
        if (family.compare(last, Qt::CaseInsensitive) == 0) continue;
        FontPrintingPopup->addItem(family);
        last = family;
        if (found < 0 && family.compare(stored, Qt::CaseInsensitive) == 0)
            found = FontPrintingPopup->count() - 1;
    }
    if (found < 0) {
        for (int row = 0; row < FontPrintingPopup->count() && found < 0; ++row)
            if (FontPrintingPopup->itemText(row).compare(prefswin::kFallbackFont, Qt::CaseInsensitive) == 0)
                found = row;
    }
    FontPrintingPopup->setCurrentIndex(found); // -1: nothing selected
}

void winPrefs::OKbutton_Action() {
    QMpreferences* prefs = m_links.host().prefs.get();
    if (!prefs) {
        close();
        return;
    }
    const qint64 weeks = numberOf(deletegoalsafterEditField->text());
    if (deletegoalsafterEditField->text().isEmpty() || weeks < 1) {
        m_filtering = true;
        deletegoalsafterEditField->setText(QString::number(prefswin::kWeeksLimit));
        m_filtering = false;
    }
    prefs->deletegoals = deletegoalscheckbox->isChecked();
    prefs->deletegoalsafter = static_cast<qint32>(
        std::clamp<qint64>(numberOf(deletegoalsafterEditField->text()), 1, prefswin::kWeeksLimit));
    prefs->tooltips = tooltipscheckbox->isChecked();
    prefs->soundfx = soundfxcheckbox->isChecked();
    m_links.host().setSparkleprefs(updatesstartupcheckbox->isChecked());
    m_links.updatetooltips();
    prefs->printgrid = showgridcheckbox->isChecked();
    prefs->printmultisteps = MultistepGoalsPopupMenu->currentIndex();
    // With no family chosen (none of the list matched), the stored font stays: it is never stored empty.
    if (FontPrintingPopup->currentIndex() >= 0) prefs->printfontstyle = FontPrintingPopup->currentText();
    static_cast<void>(prefs->saveprefs()); // a failed save has told the user; the settings stay in memory
    close();
}

void winPrefs::Cancelbutton_Action() {
    close();
}

void winPrefs::reject() {
    Cancelbutton_Action(); // Escape
}

void winPrefs::closeEvent(QCloseEvent* event) {
    // Closed by OK, Cancel, Escape or the close box: the window goes, and the next opening builds a new one.
    if (openWindow() == this) openWindow() = nullptr;
    event->accept();
}
