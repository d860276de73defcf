/*
 * Defines the virtual destructor that lets a window be deleted through a Finestra pointer.
 */
#include "common/core/Finestra.h"

Finestra::~Finestra() = default;
