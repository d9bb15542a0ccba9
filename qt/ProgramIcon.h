// The program's icon in every size drawn at build time from the icon's text
// picture.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
