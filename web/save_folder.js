// The game's save folder in the browser. The game writes its progress store
// and settings into /save, a folder in memory; this copies the whole folder
// into IndexedDB after every change, in one transaction, and puts it back
// before the game starts. A change counts as saved only when its transaction
// has completed: a reload, a closed tab or a crashed page then finds it, and
// a transaction cut short leaves the copy before it whole. A damaged copy is
// the store's to mend, as on the desktop (it is put back as it was saved).
'use strict';

class SaveFolder {
  constructor(folder = '/save', database = 'shardhop') {
    this.folder = folder;
    this.database = database;
    this.db = null;
    this.fs = null;
    // Changes the game has made, and how many of them are in IndexedDB.
    this.changes = 0;
    this.saved = 0;
    this.writing = false;
    this.onSaved = null;    // called with `saved` after each completed copy
    this.unavailable = '';  // why nothing can be kept, when IndexedDB cannot open
  }

  static openDatabase(name) {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(name, 1);
      request.onupgradeneeded = () => request.result.createObjectStore('folders');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the save database is blocked by another tab'));
    });
  }

  // The last saved copy: {files: {name: Uint8Array}, changes} or undefined.
  static read(db, folder) {
    return new Promise((resolve, reject) => {
      const tx = db.transaction('folders', 'readonly');
      const get = tx.objectStore('folders').get(folder);
      get.onsuccess = () => resolve(get.result);
      tx.onerror = () => reject(tx.error);
    });
  }

  // Fills the folder from IndexedDB; `fs` is emscripten's file system.
  async restore(fs) {
    this.fs = fs;
    fs.mkdirTree(this.folder);
    try {
      this.db = await SaveFolder.openDatabase(this.database);
      const copy = await SaveFolder.read(this.db, this.folder);
      if (copy && copy.files) {
        for (const [name, bytes] of Object.entries(copy.files)) {
          if (!SaveFolder.isFileName(name)) continue;
          fs.writeFile(this.folder + '/' + name, new Uint8Array(bytes));
        }
      }
    } catch (e) {
      this.db = null;
      this.unavailable = String(e && e.message || e);
      console.warn('shardhop: progress cannot be kept in this browser (' + this.unavailable + ')');
    }
  }

  static isFileName(name) {
    return typeof name === 'string' && name !== '' && name !== '.' && name !== '..' && !name.includes('/');
  }

  // The game changed a file of the folder.
  changed() {
    this.changes++;
    if (!this.writing) this.write();
  }

  // One transaction with every file of the folder as it is now.
  write() {
    if (!this.db) return;
    this.writing = true;
    const upTo = this.changes;
    const files = {};
    for (const name of this.fs.readdir(this.folder)) {
      if (name === '.' || name === '..') continue;
      const path = this.folder + '/' + name;
      if (!this.fs.isFile(this.fs.stat(path).mode)) continue;
      files[name] = this.fs.readFile(path);
    }
    let tx;
    try {
      tx = this.db.transaction('folders', 'readwrite', {durability: 'strict'});
      tx.objectStore('folders').put({files, changes: upTo}, this.folder);
    } catch (e) {
      this.failed(e);
      return;
    }
    tx.oncomplete = () => {
      this.writing = false;
      this.saved = upTo;
      if (this.onSaved) this.onSaved(this.saved);
      if (this.changes > this.saved) this.write();
    };
    tx.onabort = () => this.failed(tx.error);
  }

  // A copy that did not go in is tried again shortly (a full disk may clear).
  failed(error) {
    this.writing = false;
    console.warn('shardhop: could not save progress (' + (error && error.message || error) + '); trying again');
    setTimeout(() => { if (!this.writing && this.changes > this.saved) this.write(); }, 1000);
  }
}

if (typeof module !== 'undefined') module.exports = {SaveFolder};
