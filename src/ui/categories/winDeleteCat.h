#pragma once
// The delete-category dialog, "Save Message": marks the category selected in the manager for deletion and
// lets the user choose a stored category to receive its goals and steps. It writes nothing to the store; the
// manager queues the deletion. Every way out closes it for good; each "-" builds a fresh one.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <vector>

class winEditCategories;

class winDeleteCat : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 240;

    // The open dialog, or a new one for `manager` (built, placed over the main window).
    static winDeleteCat* instance(winEditCategories* manager);
    // The dialog that is open now, if any.
    static winDeleteCat* current();

    // Controls, in creation order.
    QLabel* StaticText1 = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* categorypopup = nullptr;

    // Entry 0 "...don't move goals", then the names of the stored categories other than row `row`, in list
    // order; the dialog keeps which row each entry stands for.
    void fill(int row);
    int sourceRow() const { return m_row; }
    // The row that entry `entry` of the pop-up stands for; -1 for "...don't move goals".
    int rowOfEntry(int entry) const;

    // Nothing once the dialog is closed, or while no click could reach the button.
    void DeleteButton_Action();
    void CancelButton_Action();
    // The typed character; closes the dialog on Escape and on Command-D. Always false.
    bool Event_KeyDown(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    explicit winDeleteCat(winEditCategories* manager);
    void Event_Open();
    void closeDialog();

    QPointer<winEditCategories> m_manager;
    int m_row = -1;
    std::vector<int> m_entryRows; // entry p >= 1 stands for row m_entryRows[p - 1]
    bool m_closed = false;
};
