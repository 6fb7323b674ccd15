// The look the tables of rows in the tools windows share.
#pragma once

class QTableView;

// Whole rows chosen, no wrapping, rows one line of text high and the last
// column reaching the table's edge.
void UseRowLook(QTableView* table);
