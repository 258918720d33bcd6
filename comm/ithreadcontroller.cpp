#include "ithreadcontroller.h"

IThreadController::~IThreadController() = default;
