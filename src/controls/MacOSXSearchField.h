#pragma once
// The search field above the category list: a line edit with an optional magnifier and a cancel button. With
// live search off it reports a search only when Return is pressed, and clearing when it is cleared.
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QAction;
class QWidget;

class MacOSXSearchField {
public:
    MacOSXSearchField() = default;
    ~MacOSXSearchField();

    // Creates the field in `window`; false (logged) when it cannot be made.
    bool Create(QWidget* window);
    bool created() const { return !m_edit.isNull(); }

    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void setVisible(bool v);
    void setHasSearchIcon(bool v);
    void setLiveSearch(bool v) { m_live = v; }
    bool liveSearch() const { return m_live; }
    void SetFocus();

    QString text() const;
    QLineEdit* widget() const { return m_edit; }

    std::function<void(const QString& text)> onSearch;
    std::function<void()> onSearchCleared;
    std::function<void(int menu, int item)> onMenuChanged; // only a search menu raises it; none is given

    // The cancel button: empties the text and reports clearing.
    void cancel();

private:
    void textEdited(const QString& text);
    void accepted();
    QPointer<QLineEdit> m_edit;
    QAction* m_icon = nullptr;
    QAction* m_cancel = nullptr;
    bool m_live = true;
};
