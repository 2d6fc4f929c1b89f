#pragma once
// What a search field view looks like: a rounded line edit with a magnifier in front (with a small arrow when
// the field has a search menu) and a cancel button behind. Which of the two show is the view's business.
#include <QLineEdit>

class QAction;
class QAbstractButton;

class SearchFieldWidget : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchFieldWidget(QWidget* parent = nullptr);

    QAction* searchAction() const { return m_search; }
    QAction* cancelAction() const { return m_cancel; }
    // The buttons that show the two actions, when they are shown.
    QAbstractButton* searchButton() const;
    QAbstractButton* cancelButton() const;

    void showSearchIcon(bool on);
    void showCancelButton(bool on);
    void showMenuArrow(bool on);

private:
    QAction* m_search = nullptr;
    QAction* m_cancel = nullptr;
    bool m_menuArrow = false;
};
