/*
 * Gives Finestra its destructor, defaulted here rather than in the header.
 */
#include "mainwindow/Finestra.h"

Finestra::~Finestra() = default;
