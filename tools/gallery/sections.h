#pragma once
// The gallery's sections, one family of components each, each in its own section_<family>.cpp.

namespace corvel::gallery {

class Sheet;

void foundationsSection(Sheet& sheet);
void buttonsSection(Sheet& sheet);
void fieldsSection(Sheet& sheet);
void motionSection(Sheet& sheet);
void motionComponentsSection(Sheet& sheet);
void paintersSection(Sheet& sheet);
void overlaySection(Sheet& sheet);
void statesSection(Sheet& sheet);
void chipsAndTilesSection(Sheet& sheet);

}  // namespace corvel::gallery
