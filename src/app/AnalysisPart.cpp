#include "AnalysisPart.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "TableLook.h"

AnalysisPart::AnalysisPart(const QString& title, QWidget* parent, LetterIndex& index)
    : QGroupBox(title, parent), index_(index), work_(this)
{
    pause_.setSingleShot(true);
    pause_.setInterval(kSearchDelayMs);
    connect(&pause_, &QTimer::timeout, this, [this] { Search(); });
}

AnalysisPart::~AnalysisPart()
{
    work_.Stop();
}

QTableView* AnalysisPart::createTable(QAbstractItemModel* model, const QString& name)
{
    table_ = new QTableView(this);
    table_->setObjectName(name);
    table_->setModel(model);
    UseRowLook(table_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->setMinimumHeight(220);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { choose(current.row()); });
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { choose(i.row()); });
    return table_;
}

void AnalysisPart::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    if (stale_)
        Search();
}

void AnalysisPart::LettersChanged()
{
    stale_ = true;
    if (rowsCurrent_) {
        rowsCurrent_ = false;
        rowsWentStale();
    }
    if (isVisible())
        pause_.start();
}

void AnalysisPart::searchStarts()
{
    pause_.stop();
    stale_ = false;
}
