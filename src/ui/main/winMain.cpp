/*
 * The program's single main window. Construction builds the menu bar and a content widget of the
 * design size with an anchor layout, then the controls. Next come the four parts (lists, geometry,
 * board, print), linked to each other and to the window through lambdas. Last, the controls and
 * the native search field are opened and the controls are named for screen readers. The instance
 * and the host live in function-local statics, so any code can reach them through get() and
 * host(). A close is put off, and tried again every 50 ms, while an operation is under way; only
 * then does Event_Close close the store and quit.
 */
#include "ui/main/winMain.h"

#include "controls/MacMenu.h"
#include "controls/MacOSXMenu.h"
#include "menubar/Menu.h"
#include "platform/mac/SearchFieldWidget.h"
#include "platform/print/PrintRun.h"
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "prefs/QMpreferences.h"
#include "resources/Resources.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "ui/geometry/GeometryText.h"
#include "ui/lists/ListFills.h"
#include "ui/main/CommandText.h"
#include "ui/shared/ListRows.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {
// A function-local static, so the pointer is null before any use; get() fills it and the
// destructor clears it.
winMain*& instanceSlot() {
    static winMain* w = nullptr;
    return w;
}
// Stays null until setHost is called; host() falls back to a window-owned host while it is null.
WindowHost*& hostSlot() {
    static WindowHost* host = nullptr;
    return host;
}
// kBackground fills the content area and rect1/rect2, kPane fills the panes behind the board and
// the lists, and kHeader fills the rounded box around the categories.
const QColor kBackground(0x51, 0x51, 0x51);
const QColor kPane(0xCB, 0xCB, 0xCB);
const QColor kHeader(0x86, 0x86, 0x86);
// Shorthands for the anchor locks that CreateControls joins with |.
constexpr Locks L = Lock::Left, T = Lock::Top, R = Lock::Right, B = Lock::Bottom;

// The application's shared button pictures, loaded once.
const PlasticButtonPieces& buttonPieces() {
    // A function-local static, so the pictures are read on the first call only and every button
    // then shares them.
    static const PlasticButtonPieces pieces = PlasticButtonPieces::fromPictures(&resources::picture);
    return pieces;
}

// What a screen reader reads where a caption says too little; the help tags describe their controls also
// while they do not show as tips.
void nameControls(const QWidget* content, const SearchFieldWidget* searchField) {
    // Controls are looked up by object name; an entry whose control is not found is skipped with
    // no error, so renaming a control silently drops its accessible name.
    for (const commandtext::ControlName& entry : commandtext::ControlNames) {
        if (auto* control = content->findChild<QWidget*>(QString::fromLatin1(entry.control)))
            control->setAccessibleName(QString::fromLatin1(entry.name));
    }
    // Same lookup as above, but this loop sets the accessible description from the help tag text.
    for (const commandtext::HelpTag& tag : commandtext::HelpTags) {
        if (auto* control = content->findChild<QWidget*>(QString::fromLatin1(tag.control)))
            control->setAccessibleDescription(QString::fromLatin1(tag.text));
    }
    // Named on the buttons, not through their actions' texts, which would also become tips.
    if (QAbstractButton* cancel = searchField ? searchField->cancelButton() : nullptr)
        cancel->setAccessibleName(commandtext::ClearSearch);
    // With no search field, both buttons are skipped.
    if (QAbstractButton* magnifier = searchField ? searchField->searchButton() : nullptr)
        magnifier->setAccessibleName(commandtext::SearchButton);
}
} // namespace

// Created on the first call. Because WA_DeleteOnClose is off, closing the window does not delete
// it and the pointer stays valid.
winMain& winMain::get() {
    if (!instanceSlot()) instanceSlot() = new winMain;
    return *instanceSlot();
}

// True once get() has run and until the instance is destroyed.
bool winMain::exists() {
    return instanceSlot() != nullptr;
}

void winMain::setHost(WindowHost* host) {
    hostSlot() = host;
}

// Changes written to this fallback host stay in it; they never reach a host set later by setHost.
WindowHost& winMain::host() {
    static WindowHost own; // no application: nothing to hand down
    return hostSlot() ? *hostSlot() : own;
}

ViewInputs winMain::viewInputs() const {
    ViewInputs view;
    // Reading starts at row 1, so row 0 is never taken as a category. Only rows whose OnView cell
    // equals listtext::True are added, by the leading integer of their Id cell.
    for (int row = 1; row < CatsList->listCount(); ++row) {
        if (CatsList->cell(row, CatsListRow::OnView) == listtext::True)
            view.shownCategoryIds.push_back(sqltext::leadingInt(CatsList->cell(row, CatsListRow::Id)));
    }
    // The search word comes from the lists' state, the set-aside id and the cell grid from the
    // board's, and showCompleted from the hidden viewdone box.
    view.searchWord = m_lists->state.searchword;
    view.showCompleted = viewdone->isChecked();
    view.setAside = m_board->state.backburner_id;
    view.cells = m_board->state.gridstep;
    return view;
}

// The slot is cleared only when it points at this instance, so another object's pointer is left
// alone.
winMain::~winMain() {
    if (instanceSlot() == this) instanceSlot() = nullptr;
    // The controls go while the parts that handle their events are still there: a control that loses the
    // focus or is hidden as it goes may still call its handler.
    m_layout.reset();
    delete m_content;
    m_content = nullptr;
}

winMain::winMain() {
    // Close only hides the window, so closeEvent's delayed retry can call close() on the same
    // object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_menuBar = new QMenuBar(this);
    setMenuBar(m_menuBar);
    // The menu goes onto this window's own bar, made just above.
    Menu::instance().install(this, m_menuBar);

    setWindowTitle(QStringLiteral("Quillmarch"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("winMainContent"));
    m_content->setAutoFillBackground(true);
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, kBackground);
    m_content->setPalette(pal);
    m_content->resize(kWidth, kHeight);
    // The minimum equals the design size, so the layout's design coordinates always fit inside the
    // content area.
    m_content->setMinimumSize(kWidth, kHeight);
    m_content->setMaximumSize(32000, 32000);
    setCentralWidget(m_content);
    // Must exist before CreateControls, since every control is added through m_layout.
    m_layout = std::make_unique<AnchorLayout>(m_content);
    CreateControls();
    // Follows CreateControls because each part's Controls::of reads the control pointers just
    // made.
    CreateParts();
    AddMenuHandlers();
    // kHeight is the content height, so the menu bar's hinted height is added for the window.
    resize(kWidth, kHeight + m_menuBar->sizeHint().height());
    // The controls open before the window does.
    for (PlasticButtonClass* b : m_content->findChildren<PlasticButtonClass*>())
        b->open();
    HISearchField1->open();
    // Needs m_geometry, which sets firstundock, so it has to follow CreateParts.
    Event_Open();
    // Runs last because the native search field's widget exists only after Event_Open has created
    // it.
    nameControls(m_content, MacOSXSearchField1.widget());
}

// The parts, each given the controls it works and what it calls of the others. The geometry is made before
// the board: a resize places the bars first, then the board fills its pane.
void winMain::CreateParts() {
    // host() is looked up on every call, so a host set after construction is still seen.
    const auto hostOf = []() -> WindowHost& { return host(); };
    const auto inputs = [this] { return viewInputs(); };
    // The lambdas read m_board and m_geometry only when called; those are made after m_lists, so
    // they must not be called while the lists are being built.
    const auto cells = [this]() -> const std::array<GridStep, 10>& { return m_board->state.gs; };

    // Made first, because the geometry and the board both take a reference to the lists.
    m_lists = std::make_unique<GoalLists>(
        ListControls::of(*this, m_content),
        GoalLists::Links{hostOf, inputs, [this](bool rattle) { updateGrid(rattle); }, cells, &tickmp});

    m_geometry = std::make_unique<WindowGeometry>(
        GeometryControls::of(*this, this, m_content, m_layout.get()), *m_lists,
        WindowGeometry::Links{hostOf, [this] { m_board->sizestepgrids(); }});

    BoardView::Links boardLinks;
    boardLinks.host = hostOf;
    boardLinks.viewInputs = inputs;
    // The board asks whether the lists are docked and asks for them to be shown through the
    // geometry.
    boardLinks.listsDocked = [this] { return m_geometry->splitter2InStrip(); };
    boardLinks.showLists = [this] { m_geometry->ListShowHide(); };
    boardLinks.rattle = &rattlemp;
    boardLinks.backburner = &backburnermp;
    boardLinks.tick = &tickmp;
    // Receives the three sound players by address, so they stay owned by the window.
    m_board = std::make_unique<BoardView>(BoardControls::of(*this, m_content, m_layout.get()), *m_lists,
                                          std::move(boardLinks));

    // Printing gets only the host, the view inputs and the board cells, not the parts themselves.
    m_print = std::make_unique<PrintCommands>(PrintCommands::Links{hostOf, inputs, cells});
}

int winMain::Left() const {
    return m_geometry->Left();
}
int winMain::Top() const {
    return m_geometry->Top();
}
int winMain::Width() const {
    return m_geometry->Width();
}
int winMain::Height() const {
    return m_geometry->Height();
}

void winMain::setCatCols() {
    // Ten colours go into host().catCol[1..10]; for example k = 3 takes palette[2], 0xFF6A67.
    // catCol[0] is not written.
    static const QRgb palette[10] = {0x48BE78, 0x7286EC, 0xFF6A67, 0xB277EC, 0xFAD449,
                                     0x5478B4, 0xDF9D4A, 0x8F677F, 0x76D4B8, 0x9B995A};
    for (int k = 1; k <= 10; ++k)
        host().catCol[k] = QColor(palette[k - 1]);
}

void winMain::findsetfocus() {
    MacOSXSearchField1.SetFocus();
}

namespace {
constexpr int kSearchFieldTop = 20;
} // namespace

// Without preferences nothing is sized or placed, and the search field stays where Event_Open put
// it.
void winMain::sizewindow() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    m_geometry->sizewindow();

    // If the preferences show completed goals, the button is pressed and the menu item's caption
    // changes. The hidden checkbox then mirrors the preference either way.
    if (p->viewdone) {
        butviewdone->Press();
        if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideCompleted")))
            item->setText(geometrytext::HideCompleted);
    }
    viewdone->setChecked(p->viewdone);
    updatetooltips();

    // The plain search field and its button are never seen: the native field is the one in use.
    SearchField->setEnabled(false);
    SearchField->hide();
    butSearch->setEnabled(false);
    butSearch->hide();
    // A top of -56 puts both above the content area, out of view.
    layout().setTop(SearchField, -56);
    layout().setTop(butSearch, -56);

    MacOSXSearchField1.setVisible(true);
    MacOSXSearchField1.setHasSearchIcon(true);
    // The native field sits over the categories list, with the same left edge and width, 20 pixels
    // from the top.
    const QRect cats = layout().rect(CatsList);
    MacOSXSearchField1.setLeft(cats.left());
    MacOSXSearchField1.setTop(kSearchFieldTop);
    MacOSXSearchField1.setWidth(cats.width());
}

// The window's own zoom, restore and minimize, by the commands or by its title bar.
void winMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Only window-state changes are passed on, with both the old state and the new one.
    m_geometry->windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(), windowState());
}

void winMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs after the base class has shown the window.
    m_geometry->windowShown();
}

PlasticButtonClass* winMain::button(const QString& name, QWidget* parent, const QRect& r, Locks locks,
                                    const QString& caption) {
    // Every button shares the same pictures and uses the System font at size 12.
    auto* b = m_layout->add(new PlasticButtonClass, name, parent, r, locks);
    b->setPieces(buttonPieces());
    b->Caption = caption;
    b->TextFont = QStringLiteral("System");
    b->TextSize = 12;
    return b;
}

ListBox* winMain::list(const QString& name, QWidget* parent, const QRect& r, int columns,
                       const QString& widths, bool scrollBar, bool verticalLines, bool dragReorder) {
    // Lists are locked on all four sides, and their text is 12 pixels high.
    auto* l = m_layout->add(new ListBox, name, parent, r, L | T | R | B);
    l->setColumnCount(columns);
    l->setColumnWidths(widths);
    l->setGridLines(true, verticalLines);
    l->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setDragReorderRows(dragReorder);
    l->setPalette(listcolor::lightPalette()); // its drawing assumes a light list on any theme
    QFont f = l->font();
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

QLabel* winMain::title(const QString& name, QWidget* parent, const QRect& r, const QString& caption) {
    // Titles are locked to the left only: bold, 14 pixels, black, left and vertically centred.
    auto* t = m_layout->add(new QLabel(caption), name, parent, r, L);
    QFont f = t->font();
    f.setPixelSize(14);
    f.setBold(true);
    t->setFont(f);
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette p = t->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    t->setPalette(p);
    return t;
}

Canvas* winMain::box(const QString& name, const QRect& r) {
    // Boxes are locked to the bottom only and never take focus.
    auto* c = m_layout->add(new Canvas, name, nullptr, r, B);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

WindowSplitter* winMain::splitter(const QString& name, const QRect& r, Locks locks, int minBefore) {
    auto* s = m_layout->add(new WindowSplitter, name, nullptr, r, locks);
    // Every splitter docks its after side at 130; the before side's minimum comes from the caller,
    // for example 376 for WindowSplitter2 and 600 for WindowSplitter3.
    s->setDockAfter(true);
    s->setDockAfterSize(130);
    s->setMinAfterArea(0);
    s->setMinBeforeArea(minBefore);
    return s;
}

void winMain::CreateControls() {
    // Rectangles in design coordinates. Controls given a rectangle as parent are placed inside it.
    rect2 = m_layout->add(new Rectangle(kBackground), QStringLiteral("rect2"), nullptr,
                          QRect(248, 0, 666, 422), L | T | R);
    GridRectangle = m_layout->add(new Rectangle(kPane), QStringLiteral("GridRectangle"), rect2,
                                  QRect(248, 0, 612, 422), L | T | B);
    rect1 = m_layout->add(new Rectangle(kBackground), QStringLiteral("rect1"), nullptr, QRect(0, 0, 248, 648),
                          L | T | B);
    HeaderRectangle = m_layout->add(new Rectangle(kHeader, 16), QStringLiteral("HeaderRectangle"), rect1,
                                    QRect(12, 63, 224, 568), L | T | R | B);
    butEdit = button(QStringLiteral("butEdit"), HeaderRectangle, QRect(24, 593, 198, 25), L | R | B,
                     QStringLiteral("Manage Categories"));
    CatsList = list(QStringLiteral("CatsList"), HeaderRectangle, QRect(24, 77, 198, 492), 3,
                    QStringLiteral("0,1*,0,0,0,0"), false, false, false);
    rect4 = m_layout->add(new Rectangle(kPane), QStringLiteral("rect4"), nullptr, QRect(520, 434, 394, 214),
                          L | T | R | B);
    StepsBox = list(QStringLiteral("StepsBox"), rect4, QRect(528, 467, 378, 174), 3,
                    QStringLiteral("0,21,1*,0,0"), true, true, true);
    butStepAdd = button(QStringLiteral("butStepAdd"), rect4, QRect(852, 438, 25, 25), R, QStringLiteral("+"));
    butStepDelete =
        button(QStringLiteral("butStepDelete"), rect4, QRect(881, 438, 25, 25), R, QStringLiteral("-"));
    StepsTitle =
        title(QStringLiteral("StepsTitle"), rect4, QRect(528, 443, 189, 20), QStringLiteral("Steps"));
    WindowSplitter2 = splitter(QStringLiteral("WindowSplitter2"), QRect(248, 425, 666, 8), L | T | R, 376);
    BackburnerCanvas = box(QStringLiteral("BackburnerCanvas"), QRect(729, 673, 90, 90));
    DoneCanvas = box(QStringLiteral("DoneCanvas"), QRect(831, 673, 90, 90));
    WindowSplitter3 = splitter(QStringLiteral("WindowSplitter3"), QRect(511, 434, 8, 214), L | T | B, 600);
    rect3 = m_layout->add(new Rectangle(kPane), QStringLiteral("rect3"), nullptr, QRect(248, 434, 260, 214),
                          L | T | B);
    GoalsBox = list(QStringLiteral("GoalsBox"), rect3, QRect(256, 467, 244, 174), 5,
                    QStringLiteral("0,21,21,1*,140,0,0,0,0,0"), true, true, false);
    butGoalDelete =
        button(QStringLiteral("butGoalDelete"), rect3, QRect(475, 438, 25, 25), R, QStringLiteral("-"));
    butGoalAdd = button(QStringLiteral("butGoalAdd"), rect3, QRect(446, 438, 25, 25), R, QStringLiteral("+"));
    GoalsTitle =
        title(QStringLiteral("GoalsTitle"), rect3, QRect(256, 443, 189, 20), QStringLiteral("Goals"));
    butviewdone = button(QStringLiteral("butviewdone"), rect3, QRect(327, 438, 115, 25), R,
                         QStringLiteral("show completed"));
    RattleCanvas = box(QStringLiteral("RattleCanvas"), QRect(627, 673, 90, 90));

    // Both drag timers tick every 10 ms and start switched off.
    dragstepstimer = new Timer(this, 10, Timer::Mode::Off);
    dragstepstimer->setObjectName(QStringLiteral("dragstepstimer"));
    draggoalstimer = new Timer(this, 10, Timer::Mode::Off);
    draggoalstimer->setObjectName(QStringLiteral("draggoalstimer"));

    // Hidden and disabled, this box only holds the showCompleted value that viewInputs reads. It
    // is checked until sizewindow sets it from the preferences.
    viewdone = m_layout->add(new QCheckBox(QStringLiteral("View Completed")), QStringLiteral("viewdone"),
                             nullptr, QRect(330, -131, 124, 20), R | B);
    viewdone->setChecked(true);
    viewdone->setEnabled(false);
    viewdone->hide();
    SearchField =
        m_layout->add(new QLineEdit, QStringLiteral("SearchField"), nullptr, QRect(25, -56, 157, 22), L | T);
    butSearch =
        button(QStringLiteral("butSearch"), nullptr, QRect(191, -56, 29, 25), L | T, QStringLiteral("x"));
    butSearch->TextColor = QColor(0x81, 0x83, 0x8B);
    HISearchField1 = m_layout->add(new HISearchField, QStringLiteral("HISearchField1"), nullptr,
                                   QRect(232, -53, 196, 22), L | T);
    HISearchField1->setFocusPolicy(Qt::NoFocus);
    // Above the content area it is never seen: hidden, with its view, so that a screen reader does not list
    // an unnamed search field that nobody can reach.
    HISearchField1->hide();
    // Each event of the hidden field is forwarded to a member; all but Open, MenuItemSelected and
    // Cancel are empty.
    HISearchField1->onOpen = [this] { HISearchField1_Open(); };
    HISearchField1->onMenuItemSelected = [this](const std::shared_ptr<MacMenu>& menu, qint32 item) {
        HISearchField1_MenuItemSelected(menu, item);
    };
    HISearchField1->onCancel = [this] { HISearchField1_Cancel(); };
    HISearchField1->onTextAccepted = [this] { HISearchField1_TextAccepted(); };
    HISearchField1->onTextChanged = [this] { HISearchField1_TextChanged(); };
    HISearchField1->onGotFocus = [this] { HISearchField1_GotFocus(); };
    HISearchField1->onLostFocus = [this] { HISearchField1_LostFocus(); };

    // A one-second timer that starts switched off.
    resizeTimer = new Timer(this, 1000, Timer::Mode::Off);
    resizeTimer->setObjectName(QStringLiteral("resizeTimer"));

    // Step canvases 1 to 9, left edge 64 + 62·(i−1): i = 1 gives 64 and i = 9 gives 560, each
    // 50×50 at top 749. StepCanvas[0] stays null.
    for (int i = 1; i <= 9; ++i) {
        StepCanvas[i] = m_layout->add(new DoubleClickCanvas(i), QStringLiteral("StepCanvas%1").arg(i),
                                      nullptr, QRect(64 + 62 * (i - 1), 749, 50, 50), Locks());
    }
    // Each player is pointed at a sound resource chosen by its number.
    backburnermp.setPath(resources::resourcePath(resources::Kind::Sound, 170));
    rattlemp.setPath(resources::resourcePath(resources::Kind::Sound, 169));
    tickmp.setPath(resources::resourcePath(resources::Kind::Sound, 168));

    // Search and clear both run PerformSearch; a menu change is ignored.
    MacOSXSearchField1.onSearch = [this](const QString& text) { MacOSXSearchField1_Search(text); };
    MacOSXSearchField1.onSearchCleared = [this] { MacOSXSearchField1_SearchCleared(); };
    MacOSXSearchField1.onMenuChanged = [this](const std::shared_ptr<MacOSXMenu>& menu, qint32 item) {
        MacOSXSearchField1_MenuChanged(menu, item);
    };
}

void winMain::Event_Open() {
    // If creation fails, the field gets no name, position or size. firstundock is still set.
    if (MacOSXSearchField1.Create(this)) {
        if (QWidget* view = MacOSXSearchField1.widget())
            view->setObjectName(QStringLiteral("MacOSXSearchField1"));
        MacOSXSearchField1.setLeft(10);
        MacOSXSearchField1.setTop(10);
        MacOSXSearchField1.setWidth(100);
        MacOSXSearchField1.setHeight(20);
        MacOSXSearchField1.LiveSearch = false;
    }
    m_geometry->state.firstundock = true;
}

void winMain::MacOSXSearchField1_Search(const QString& text) {
    // Each search is logged as a "search" action before it runs.
    timings::action("search");
    PerformSearch(text);
}
void winMain::MacOSXSearchField1_SearchCleared() {
    timings::action("search");
    // Clearing searches with an empty string.
    PerformSearch(QString());
}

void winMain::HISearchField1_Open() {
    HISearchField1->setCancelButton(true);
    HISearchField1->setDescriptiveText(QStringLiteral("Find"));
    HISearchField1->setSearchIcon(true);
    // A menu is made and dropped unattached: the field never has a search menu.
    MacMenu unused;
}

void winMain::HISearchField1_MenuItemSelected(const std::shared_ptr<MacMenu>& menu, qint32 item) {
    // The chosen item's text becomes the field's placeholder; menu must not be null.
    HISearchField1->setDescriptiveText(menu->Text(item));
}

void winMain::HISearchField1_Cancel() {
    // Cancel clears the field and the stored search word, then redraws the board without the
    // rattle.
    HISearchField1->setText(QString());
    m_lists->state.searchword.clear();
    updateGrid(false);
}

void winMain::opendatabase() {
    OpenHooks hooks;
    // Cells 1 to 9 are reset to empty, yielding to the event loop after each; cell 0 is left as it
    // is.
    hooks.resetBoardCells = [this] {
        for (int k = 1; k <= 9; ++k) {
            m_board->state.gs[k] = GridStep{};
            services::yieldToEventLoop();
        }
    };
    hooks.createCategoryManagerHidden = [this] { categoryManager(); };
    hooks.populateCatsList = [this] { DBpopulateCatsList(); };
    hooks.quit = [] { QCoreApplication::quit(); };
    OpenFlags flags;
    StoreOpening::opendatabase(hooks, flags);
    // Flags are ORed in, so a flag the host already holds is never cleared here.
    host().dbcheck = host().dbcheck || flags.dbcheck;
    host().memquit = host().memquit || flags.memquit;
}

void winMain::getcompanylogo() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    // Only the missing file is told: the booklet draws its own print logo, never the company's.
    if (p->logofailed)
        showAlert(
            QStringLiteral("Quillmarch could not locate your Company logo. Please relocate your logo in the "
                           "Preferences."));
}

void winMain::Event_Close() {
    // The m_closed guard makes the sequence run only once, however many close events arrive.
    if (m_closed) return;
    // A name still being typed is ended first, as a new goal's "+" ends it: its edit-end stores the name (or
    // drops an empty new row) while the store is still open. The category manager is one of this window's
    // children, so a name typed there ends too; its rows reach the store only with OK.
    takeWindowFocus(this);
    // Set before the store closes, so a close event that arrives from here on goes straight to
    // this guarded return.
    m_closed = true;
    DatabaseMethods::DBclose();
    host().unlockStore();
    // A memory-only quit skips writing the preferences.
    if (!host().memquit) updatepreferences();
    QCoreApplication::quit();
}

bool winMain::closeMustWait() const {
    // Waits during start-up, while an alert is open, while a print run is reading, and while the
    // store is busy.
    if (host().startingUp || services::alertOpen()) return true;
    if (PrintRun::active()) return true; // the booklet is still reading the store and the window
    if (DatabaseMethods::DB && DatabaseMethods::DB->busy()) return true;
    // A nested event loop (a dialog, a drag, a popup menu) means the handler that opened it has not returned.
    return QThread::currentThread()->loopLevel() > 1;
}

void winMain::closeEvent(QCloseEvent* event) {
    // Closing frees the store: an operation under way would go on with a freed connection or alert about a
    // closed one. The close waits for it and is tried again on a later turn of the event loop.
    if (!m_closed && closeMustWait()) {
        // The wish to close is recorded and the event refused. The retry runs close() again, which
        // waits another 50 ms if the operation has still not ended.
        m_closeWanted = true;
        event->ignore();
        QTimer::singleShot(50, this, [this] {
            if (!m_closed) close();
        });
        return;
    }
    // Reached once nothing has to wait or the window is already closed; Event_Close then returns
    // at once.
    Event_Close();
    event->accept();
}
