// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <functional>

class DesignSearch;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;
class DesignListModel;

// "Designs...": every stored design in name order, each with its four
// description lines and a small drawing of its outline. Typing filters the
// list by name and description; the arrow keys and Page Up/Down move
// through it; Enter or a double-click chooses a design. In the filter,
// Delete edits the text; on the list it deletes the selected design through
// `remove`, which tells whether it did, and the count line names it; Ctrl+Z
// on the list then brings back, through `restore`, what was deleted here.
//
// The list is a model over a DesignSearch: the first screenful of matches
// shows as soon as it is found, the rest is counted in parts between
// events, and only the rows on screen are read and drawn.
class DesignBrowser : public QDialog {
    Q_OBJECT

public:
    using Remove = std::function<bool(int32_t entry)>;
    using Restore = std::function<bool()>; // the last design deleted back
    DesignBrowser(DesignSearch& search, const QString& title, Remove remove, Restore restore,
                  QWidget* parent = nullptr);

    // The catalogue entry chosen, after exec() returned Accepted.
    int32_t chosenEntry() const { return chosen_; }
    // The filter typed, the list and the count: for tests.
    QLineEdit* filterEdit() const { return filter_; }
    QListView* list() const { return list_; }
    QLabel* countLabel() const { return count_; }
    // True once every design has been looked at for the filter shown.
    bool counted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterChanged(const QString& text);
    void countOn();
    void showCount();
    void choose();
    void removeSelected();
    void restoreDeleted();
    // The texts read anew after the catalogue changed, `row` kept selected.
    void reload(int row);

    DesignSearch& search_;
    Remove remove_;
    Restore restore_;
    QStringList deleted_; // names deleted in this browser, the last at the end
    QString note_;        // what the count line adds: the last deletion or its undo
    DesignListModel* model_;
    QLineEdit* filter_;
    QListView* list_;
    QLabel* count_;
    QTimer* counting_;
    int32_t chosen_ = -1;
};
