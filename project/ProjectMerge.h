// Adding another project file as a further measuring object: its photographs, fitted on
// their own triangle, its nodes and lines, its notes and its plans. Stateless; the frame owns the scene.
#pragma once

#include <string>

#include "project/ProjectOpen.h"

inline constexpr int kMaxMeasuringObjectCount = 6;
inline constexpr const char* kMeasuringObjectLimitMessage =
    "Максимальное колчество мерных объектов на одном плане 6. Перед установкой удалите ненужные.";
inline constexpr const char* kAlreadyLoadedMessage = "Данный файл уже загружен";

// True when the project already holds the most measuring objects a merge may raise it to.
bool MeasuringObjectLimitReached(const CommonData& data);

// True when `path` names a project opened or merged since the last reset: the same path
// text, or the same file reached another way.
bool IsProjectLoaded(const CommonData& data, const std::string& path);

// Adds the project at `path` as the next measuring object. Refused with a message when
// the project holds six measuring objects or the file is loaded already; false after a
// message when the file cannot be opened, or when its settings cannot be read and it
// holds no photograph stream. As on opening, every "xml"N stream it holds is tried, and
// what could not be read (settings, count, photographs, plans, notes) and the messages
// its readers and fits would show on their own are named in one message. The file's
// notes, when not empty, go after the project's own on a new line. On success the new
// measuring object's plan is on show and the project is marked modified.
bool MergeProject(ProjectScene& scene, const std::string& path);
