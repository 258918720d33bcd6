#pragma once

#include "customtabwidget.h"
#include "velura_global.h"

// The top-level page container of a window: a tab container whose tabs are drawn as
// larger navigation tags, set apart from the ordinary tabs inside the pages.
class VELURA_EXPORT CustomTagWidget : public CustomTabWidget
{
    Q_OBJECT

public:
    explicit CustomTagWidget(QWidget *parent = nullptr);
};
