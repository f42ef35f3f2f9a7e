#include "app.h"

namespace lirovan {

LirovanApp::LirovanApp(QWidget* parent) : QWidget(parent) {}

} // namespace lirovan
