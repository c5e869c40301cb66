#pragma once

// The program's resources that its code looks up by name; shared with the resource script.
#define ProgramFace 101
