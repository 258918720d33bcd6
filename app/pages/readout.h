#pragma once

class QDoubleSpinBox;

// Live read-outs (spin boxes showing polled values, filled by BaseWidget::setReadout).
namespace Readout {

// Empties a read-out whose value is no longer live (the device left OP); the next
// setReadout fills it again, even with an unchanged value.
void clear(QDoubleSpinBox *box);

} // namespace Readout
