/*
 * Applies the shared row look to a table view, with each row one font line plus 6 pixels high.
 */
#include "TableLook.h"

#include <QHeaderView>
#include <QTableView>

void UseRowLook(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}
