// The edit window's map: Ctrl+M and "Map..." in the sequence view's menu
// open it; it follows the letters, the identifier and the annotation lines,
// and a click in it selects in the sequence view and the features view. A
// stretch selected on it becomes a feature as Ctrl+K there says.
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTableView>

#include "FeatureEditor.h"
#include "MapWindow.h"
#include "SequenceTools.h"
#include "Unit2.h"

void TForm2::createMap()
{
    map_ = std::make_unique<MapWindow>(this, Memo1, index_);
    Map = map_.get();
    Map->SetSource([this] { return AnnotationNow(); });
    connect(Memo2, &QPlainTextEdit::textChanged, Map, &MapWindow::SourceChanged);
    connect(Edit1, &QLineEdit::textChanged, Map, &MapWindow::SourceChanged);
    connect(Map, &MapWindow::CaretPlaced, this, [this] { UpdateCounter(); });
    connect(Map, &MapWindow::FeatureChosen, this, [this](std::size_t row) {
        // Its row in the features view, without choosing it again there.
        QTableView* table = Tools->Features()->Table();
        if (static_cast<int>(row) >= table->model()->rowCount())
            return;
        const QSignalBlocker block(table->selectionModel());
        table->selectionModel()->setCurrentIndex(table->model()->index(static_cast<int>(row), 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->viewport()->update();
    });
    connect(Map, &MapWindow::AddFeatureAt, this, [this](const QString& location) {
        if (FeatureCommands())
            FeatureCommands()->AddAt(Map, location.toStdString());
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, Map, &MapWindow::ShowMap);
    Tools->AddMemoCommands([this](QMenu& menu) {
        QAction* map = menu.addAction(QStringLiteral("Map..."));
        map->setObjectName(QStringLiteral("MapAction"));
        map->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
        connect(map, &QAction::triggered, Map, &MapWindow::ShowMap);
    });
}
