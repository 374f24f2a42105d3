// Recordings in the page, in the desktop's format: "記録を保存" saves the game
// played so far as a file ending on its final line; "記録を再生", or a file
// dropped on the page, opens one, which the program reads with the replay
// script's own reader and plays back at its pace before going on live. What
// is wrong with a file is said beside the controls.

// The largest file taken in: as large as a recording the program keeps.
export const MAX_RECORDING_BYTES = 64 * 1024 * 1024;

// A file name for a recording saved now: zorumi-block-YYYYMMDD-HHMMSS.rec.
export function recordingName(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `zorumi-block-${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
      `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}.rec`;
}

// `program()`: { save() → bytes or null, open(bytes) → '' or what is wrong }
// (null while the program has not started); `say(text)`: the controls' status;
// `opened()`: called once a recording plays back.
export function setUpRecordings({ saveButton, openButton, fileInput, program, say, opened }) {
  saveButton.addEventListener('click', () => {
    const calls = program();
    if (calls === null) return;
    const bytes = calls.save();
    if (bytes === null) {
      say('記録が長すぎて保存できません。');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = recordingName(new Date());
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  async function open(file) {
    const calls = program();
    if (calls === null || !file) return;
    if (file.size > MAX_RECORDING_BYTES) {
      say(`${file.name}: 大きすぎて記録ではありません。`);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      say(`${file.name}: 読めません。`);
      return;
    }
    const problem = calls.open(bytes);
    if (problem !== '') {
      say(`${file.name}: ${problem}`);
      return;
    }
    opened();
  }

  openButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    open(fileInput.files[0]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', (event) => {
    if (!event.dataTransfer?.types.includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer?.files.length) return;
    event.preventDefault();
    open(event.dataTransfer.files[0]);
  });
}
