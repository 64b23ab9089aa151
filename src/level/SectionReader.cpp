/*
 * Logs the section's raw text from the OnEnable hook.
 */
#include "level/SectionReader.h"

#include "engine/core/Logger.h"

void SectionReader::OnEnable() { kx::Logger::Info(section.text); }
