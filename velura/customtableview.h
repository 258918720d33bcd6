#pragma once

#include "velura_global.h"

#include <QTableView>

// A table view in the house style. initUI() applies the house behaviour: whole rows
// selected one at a time, alternating row colours, centred headers, the last column
// filling the width and rows tall enough for editors.
class VELURA_EXPORT CustomTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CustomTableView(QWidget *parent = nullptr);

    void initUI();
};
