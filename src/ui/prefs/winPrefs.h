#pragma once
// The preferences window: the removal of old completed goals, sounds, help tags and the update check on
// "General"; the booklet's board, steps and font on "Printing". Nothing reaches the preferences until OK,
// which stores every setting, applies the help tags and the update setting and writes the file; Cancel and
// the close box change nothing. Each opening builds a new window, which is destroyed when it closes.
#include "ui/shared/WindowHost.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;

// What the window is given of the main window that opens it: itself (the window's owner), its content area on
// the screen, the application's host, and its help tags to apply after OK.
struct PrefsWindowLinks {
    QWidget* owner = nullptr;
    std::function<QRect()> ownerBounds;
    std::function<WindowHost&()> host;
    std::function<void()> updatetooltips;
};

class winPrefs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 362;
    static constexpr int kHeight = 489;

    // The open window, or a new one: built, its font pop-up filled, placed over the main window and shown
    // as a modal dialog without waiting for it.
    static winPrefs& get(const PrefsWindowLinks& links);
    // The open window; null when none is open.
    static winPrefs* current();

    // Controls, in creation order. They are children of the window in its own coordinates; the tab panel
    // shows those of the chosen tab.
    QTabBar* TabPanel1 = nullptr;
    QFrame* TabPanelFrame = nullptr;
    QLabel* TemplateName11 = nullptr;
    QFrame* Line2 = nullptr;
    QCheckBox* deletegoalscheckbox = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* deletegoalsafterEditField = nullptr;
    QLabel* TemplateName1121 = nullptr;
    QFrame* Line6 = nullptr;
    QCheckBox* soundfxcheckbox = nullptr;
    QLabel* TemplateName112 = nullptr;
    QFrame* Line4 = nullptr;
    QCheckBox* tooltipscheckbox = nullptr;
    QLabel* TemplateName1122 = nullptr;
    QFrame* Line7 = nullptr;
    QCheckBox* updatesstartupcheckbox = nullptr;
    QLabel* GridPrintingHeader = nullptr;
    QFrame* DisplayMarkerLine = nullptr;
    QCheckBox* showgridcheckbox = nullptr;
    QLabel* MultistepGoalsPrintingHeader = nullptr;
    QFrame* DisplayMarkerLine1 = nullptr;
    QLabel* MultistepGoalsPrintingText = nullptr;
    QComboBox* MultistepGoalsPopupMenu = nullptr;
    QLabel* FontMarkerHeader = nullptr;
    QFrame* StyleMarkerLine = nullptr;
    QLabel* FontPrintingText = nullptr;
    QComboBox* FontPrintingPopup = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* OKbutton = nullptr;

    // Handlers.
    void deletegoalsafterEditField_TextChange(); // digits only, at most 52
    void FontPrintingPopup_Open();               // the font list's families, the stored one selected
    void OKbutton_Action();
    void Cancelbutton_Action();
    void Event_Open(); // placed over the main window, the focus on the window itself

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit winPrefs(PrefsWindowLinks links);
    void CreateControls();
    void showTab(int tab);
    template <class W> W* place(W* w, const QString& name, int tab, const QRect& r);
    QLabel* header(const QString& name, int tab, const QString& text, int top);
    QFrame* line(const QString& name, int tab, int top);
    QCheckBox* checkBox(const QString& name, int tab, const QString& text, int top);

    QList<QPair<QWidget*, int>> m_tabControls; // each control of the tab panel with its tab
    PrefsWindowLinks m_links;
    bool m_filtering = false;
};
