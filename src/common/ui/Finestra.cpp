/*
 * Defines Finestra's destructor out of line, with the default behaviour.
 */
#include "common/ui/Finestra.h"

Finestra::~Finestra() = default;
