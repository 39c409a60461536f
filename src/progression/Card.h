#pragma once
// Manager cards as the rooms see them: the card catalogue's own header.

#include "progression/CardManager.h"
