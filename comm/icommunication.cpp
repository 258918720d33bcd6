#include "icommunication.h"

ICommunication::~ICommunication() = default;
